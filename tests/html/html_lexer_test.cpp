// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "tests/support/browser_view.h"
#include "frame/text_file.h"
#include "engine/html_char_ref.h"
#include "html/html_lexer.h"
#include "tests/html/context_letter.h"

namespace glyphveil {
namespace {

using test::ContextLetter;
using test::U16;
using test::U8;

// "T[a ]G[<b>]": each span as its context letter and its text.
std::string Spans(std::string_view page) {
    // The page is lexed as UTF-16, so each span's begin and end count UTF-16 code units, and the
    // slice is taken from that same text before turning it back into UTF-8. For example, "a <b>"
    // gives a Text span [0,2) and a Tag span [2,5), which print as "T[a ]G[<b>]". An empty page
    // gives no spans and an empty string.
    const std::u16string text = U16(page);
    std::string out;
    for (const HtmlSpan& span : LexHtml(text))
        out += std::string(1, ContextLetter(span.context)) + "[" +
               U8(std::u16string_view(text).substr(span.begin, span.end - span.begin)) + "]";
    return out;
}

// One lexer case: the page as UTF-8 and the whole expected rendering of its spans in the form
// Spans produces.
struct LexCase {
    const char* page;
    const char* spans;
};

// GoogleTest calls this to name a failing parameter, so the report shows the page text and not a
// dump of the struct's bytes.
void PrintTo(const LexCase& c, std::ostream* os) { *os << c.page; }

class LexerContexts : public testing::TestWithParam<LexCase> {};

// The whole rendering is compared as one string, so a wrong boundary, a missing span or a wrong
// context letter anywhere on the page fails the case.
TEST_P(LexerContexts, SplitsAsABrowserReads) {
    EXPECT_EQ(Spans(GetParam().page), GetParam().spans);
}

// Each expected string must cover the page with no gap, because Spans prints every span in order.
// A character the lexer leaves out would therefore show up as a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Pages, LexerContexts,
    testing::Values(
        LexCase{"", ""}, LexCase{"plain text", "T[plain text]"},
        LexCase{"a <b>bold</b> c", "T[a ]G[<b>]T[bold]G[</b>]T[ c]"},
        // '>' inside quoted values does not end the tag; outside quotes it does.
        LexCase{"<a title=\"x > y\" alt='p > q'>t", "G[<a title=\"x > y\" alt='p > q'>]T[t]"},
        LexCase{"<a b=x>y>z", "G[<a b=x>]T[y>z]"},
        // A quote opens a value only after '='.
        LexCase{"<a b\"c>d", "G[<a b\"c>]T[d]"},
        // Stray '<' and '>' are text.
        LexCase{"1 < 2 > 0 <3 <", "T[1 < 2 > 0 <3 <]"}, LexCase{"a </ b> c", "T[a ]C[</ b>]T[ c]"},
        LexCase{"</", "T[</]"},
        // Comments and declarations.
        LexCase{"<!-- a > b -- c -->d", "C[<!-- a > b -- c -->]T[d]"},
        LexCase{"<!-->x<!--->y", "C[<!-->]T[x]C[<!--->]T[y]"},
        LexCase{"<!-- a --!>b", "C[<!-- a --!>]T[b]"},
        LexCase{"<!DOCTYPE html><?xml x?></3 x>e", "C[<!DOCTYPE html>]C[<?xml x?>]C[</3 x>]T[e]"},
        LexCase{"<!-- open", "C[<!-- open]"}, LexCase{"</>x", "G[</>]T[x]"},
        // Character references in text.
        LexCase{"&amp;&#64;&#x40;&nbsp;x", "R[&amp;]R[&#64;]R[&#x40;]R[&nbsp;]T[x]"},
        LexCase{"&copy2024 &notin; &notit &#169 &#xZ & &; &1;",
                "R[&copy]T[2024 ]R[&notin;]T[ ]R[&not]T[it ]R[&#169]T[ &#xZ & &; &1;]"},
        LexCase{"&unknown; &zzz x", "R[&unknown;]T[ &zzz x]"},
        // Script, style: raw to their end tag, any letter case.
        LexCase{"<script>if (a < b && c > d) x = '</b>';</SCRIPT >z",
                "G[<script>]S[if (a < b && c > d) x = '</b>';]G[</SCRIPT >]T[z]"},
        LexCase{"<style type=\"text/css\">p > a { }</style>",
                "G[<style type=\"text/css\">]Y[p > a { }]G[</style>]"},
        LexCase{"<script></script>", "G[<script>]G[</script>]"},
        LexCase{"<script>a</scripts></script>", "G[<script>]S[a</scripts>]G[</script>]"},
        LexCase{"<script>never closed", "G[<script>]S[never closed]"},
        // Title and textarea: shown text with references, no tags.
        LexCase{"<title>a < b &amp; <i>c</i></title>",
                "G[<title>]D[a < b ]R[&amp;]D[ <i>c</i>]G[</title>]"},
        LexCase{"<TEXTAREA rows=2>x&lt;y</textarea>",
                "G[<TEXTAREA rows=2>]D[x]R[&lt;]D[y]G[</textarea>]"},
        // An end tag never opens raw contents; an unclosed tag runs to the end.
        LexCase{"</script><b>", "G[</script>]G[<b>]"}, LexCase{"<a href=\"x>y", "G[<a href=\"x>y]"},
        // Elements whose contents are used as written.
        LexCase{"<xmp>&amp;<b></xmp>t", "G[<xmp>]X[&amp;<b>]G[</xmp>]T[t]"},
        LexCase{"<iframe><p></iframe><noembed>&lt;</noembed>",
                "G[<iframe>]X[<p>]G[</iframe>]G[<noembed>]X[&lt;]G[</noembed>]"},
        LexCase{"<plaintext>a</plaintext>&amp;", "G[<plaintext>]X[a</plaintext>&amp;]"},
        // Script escape states: "<!--" then "<script>" hides the next "</script>".
        LexCase{"<script><!-- w('<script>x</script>') --></script>t",
                "G[<script>]S[<!-- w('<script>x</script>') -->]G[</script>]T[t]"},
        LexCase{"<script><!-- a </script>t", "G[<script>]S[<!-- a ]G[</script>]T[t]"},
        LexCase{"<script><!--><script></script>t", "G[<script>]S[<!--><script>]G[</script>]T[t]"},
        LexCase{"<script><!-- <script> --> </script>t",
                "G[<script>]S[<!-- <script> --> ]G[</script>]T[t]"},
        // Scripts that are not JavaScript are the page's data.
        LexCase{"<script type=\"text/template\">a@b</script>",
                "G[<script type=\"text/template\">]P[a@b]G[</script>]"},
        LexCase{"<script type=application/ld+json>{}</script>",
                "G[<script type=application/ld+json>]P[{}]G[</script>]"},
        LexCase{"<script type=\" TEXT/JavaScript \">x</script>",
                "G[<script type=\" TEXT/JavaScript \">]S[x]G[</script>]"},
        LexCase{
            "<script type=module>x</script><script language=vbscript>y</script>",
            "G[<script type=module>]S[x]G[</script>]G[<script language=vbscript>]P[y]G[</script>]"},
        // SVG and MathML: title, style and textarea are markup there.
        LexCase{"<svg><title><img title=\"</title>x\"></title></svg>t",
                "G[<svg>]G[<title>]G[<img title=\"</title>x\">]G[</title>]G[</svg>]T[t]"},
        LexCase{
            "<svg><style>a<b>c</b></style></svg><style>p</style>",
            "G[<svg>]G[<style>]F[a]G[<b>]T[c]G[</b>]G[</style>]G[</svg>]G[<style>]Y[p]G[</style>]"},
        LexCase{"<math><mi><textarea>&lt;</textarea></mi></math>",
                "G[<math>]G[<mi>]G[<textarea>]R[&lt;]G[</textarea>]G[</mi>]G[</math>]"},
        LexCase{"<svg><text>a&amp;b</text><![CDATA[x]]><p>y",
                "G[<svg>]G[<text>]F[a]R[&amp;]F[b]G[</text>]A[<![CDATA[x]]>]G[<p>]T[y]"},
        LexCase{"<![CDATA[x]]>", "C[<![CDATA[x]]>]"},
        LexCase{"<svg/><style>a</style>", "G[<svg/>]G[<style>]Y[a]G[</style>]"},
        // An end tag that matches nothing open inside SVG: the rest is not known for sure.
        LexCase{"<div><svg><g></div>x", "G[<div>]G[<svg>]G[<g>]G[</div>]U[x]"}));

TEST(HtmlLexer, ContextAtFindsTheSpanOfEveryPosition) {
    // The expected letters line up one per code unit: "ab" TT, "<i>" GGG, "c" T, "</i>" GGGG,
    // "&amp;" RRRRR, "<!--d-->" eight C, "<script>" eight G, "e" S and "</script>" nine G, 41 in
    // all.
    const std::u16string page = u"ab<i>c</i>&amp;<!--d--><script>e</script>";
    const auto spans = LexHtml(page);
    const std::string expected = "TTGGGTGGGGRRRRRCCCCCCCCGGGGGGGGSGGGGGGGGG";
    // This stops the test before the loop, so expected[pos] can never be read past its end if the
    // page and the letters drift apart.
    ASSERT_EQ(expected.size(), page.size());
    for (std::size_t pos = 0; pos < page.size(); ++pos)
        EXPECT_EQ(ContextLetter(ContextAt(spans, pos)), expected[pos]) << "at " << pos;
    // A position past the last span, or any position in an empty span list, counts as plain text.
    EXPECT_EQ(ContextAt(spans, page.size() + 5), HtmlContext::Text);
    EXPECT_EQ(ContextAt({}, 0), HtmlContext::Text);
}

// CharRefLength gives the length of the reference that starts at the position, or 0 if there is
// none. "&ampx" gives 4 because the legacy name may end without ';' and the 'x' stays text. "&Amp"
// gives 0 because names keep their case. "&#12a" gives 4 because the digits stop at 'a'. "&hellip"
// gives 0 because that name needs its ';'.
TEST(HtmlLexer, CharRefLengthFollowsTheBrowsersLongestLegacyName) {
    struct Case {
        const char16_t* text;
        std::size_t length;
    };
    for (const Case& c :
         {Case{u"&amp;", 5}, Case{u"&amp", 4}, Case{u"&ampx", 4}, Case{u"&AMP", 4},
          Case{u"&Amp", 0}, Case{u"&frac12x", 7}, Case{u"&frac1", 0}, Case{u"&#", 0},
          Case{u"&#x", 0}, Case{u"&#X1f;", 6}, Case{u"&#12a", 4}, Case{u"&", 0}, Case{u"&nbsp;", 6},
          Case{u"&hellip;", 8}, Case{u"&hellip", 0}})
        EXPECT_EQ(CharRefLength(c.text, 0), c.length) << U8(c.text);
    // Only legacy names map to a character. "hellip" is not one, so it gives u'\0'.
    EXPECT_EQ(LegacyEntityCharacter(u"yuml"), u'\u00FF');
    EXPECT_EQ(LegacyEntityCharacter(u"hellip"), u'\0');
}

// Every span is non-empty, they follow each other and cover the page.
void ExpectExactCover(std::u16string_view page) {
    // pos is where the next span has to begin. The ASSERTs stop at the first gap, overlap or empty
    // span. An empty page has no spans and passes with pos 0.
    std::size_t pos = 0;
    for (const HtmlSpan& span : LexHtml(page)) {
        ASSERT_EQ(span.begin, pos);
        ASSERT_LT(span.begin, span.end);
        pos = span.end;
    }
    EXPECT_EQ(pos, page.size());
}

TEST(HtmlLexer, SpansCoverTheFixturePagesExactly) {
    // Every .htm* file in the fixture folder is read through ReadTextFile, so each page is decoded
    // as the program decodes it before it is lexed.
    const QDir pages(QStringLiteral(GLYPHVEIL_TEST_DATA "/pages"));
    int checked = 0;
    for (const QString& name : pages.entryList({QStringLiteral("*.htm*")}, QDir::Files)) {
        TextFileContent content;
        ASSERT_TRUE(ReadTextFile(pages.filePath(name), content, nullptr)) << name.toStdString();
        ExpectExactCover(content.text);
        ++checked;
    }
    // This guards against passing with nothing checked when the folder is wrong or empty.
    EXPECT_GE(checked, 3);
}

TEST(HtmlLexer, SpansCoverRandomMarkupSoup) {
    // The 23 fragments hold partial tags, comment ends, references, quotes, raw-text tags and
    // CRLF, so that random joins land in the middle of each construct.
    const std::u16string pieces[] = {
        u"<",        u">",       u"a",        u"</", u"<!--", u"-->", u"--!>", u"&",
        u"&amp",     u";",       u"#",        u"\"", u"'",    u"=",   u" ",    u"<script>",
        u"</script", u"<title>", u"</title>", u"<?", u"<!",   u"x1",  u"\r\n"};
    // A fixed seed makes every failing page reproducible. The page length comes from the state
    // left by the previous round, 0 to 39. The first round has 12345 % 40 = 25 pieces.
    std::uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::u16string page;
        const int length = static_cast<int>(state % 40);
        for (int i = 0; i < length; ++i) {
            // This is a linear congruential step modulo 2^32. The index takes bits from 8 upward
            // because the lowest bits of such a generator repeat with a short period.
            state = state * 1664525u + 1013904223u;
            page += pieces[(state >> 8) % std::size(pieces)];
        }
        ExpectExactCover(page);
    }
}

}  // namespace
}  // namespace glyphveil
