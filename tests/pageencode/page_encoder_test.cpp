// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDir>
#include <random>
#include <set>

#include "tests/support/browser_view.h"
#include "engine/tessaron_core.h"
#include "frame/text_file.h"
#include "html/html_lexer.h"
#include "html/html_tag.h"
#include "pageencode/page_encoder.h"
#include "pageencode/placeholder_feed.h"

namespace glyphveil {
namespace {

using test::BrowserView;
using test::Describe;
using test::U16;
using test::U8;

// Checks the page encoder by encoding HTML with seeded random sources and comparing the browser
// view of the result with the view of the original, along with direct string checks on where
// character references and percent codes may appear. Seeded and Encode turn a seed into a fresh
// RandomSource, so each seed from 1 to kSeeds gives a repeatable encoding, and
// ExpectLooksUnchanged runs that loop over one page. Parameterised suites push awkward pages and
// href values through the same loop. The PlaceholderFeed test compares a chunked conversion with
// one TessaronCore call over the whole text, and the last tests cover a large page and a sink that
// refuses output.
constexpr int kSeeds = 24;

// Each call builds a new source, so two encodings with the same seed start from the same state;
// the same-seed test depends on this.
std::shared_ptr<RandomSource> Seeded(std::uint64_t seed) {
    return std::make_shared<RandomSource>(seed);
}

std::u16string Encode(std::u16string_view page, std::uint64_t seed) {
    return EncodePageText(page, Seeded(seed));
}

// Counts overlapping matches, because each search restarts one unit after the last hit rather than
// after the whole match; for example, "aaa" holds "aa" twice.
std::size_t Count(std::u16string_view text, std::u16string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::u16string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

// Describes the original page once, then stops at the first seed whose encoding renders
// differently, printing that seed and the encoded page in UTF-8 so the failure can be reproduced.
void ExpectLooksUnchanged(std::u16string_view page) {
    const auto before = BrowserView(page);
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string encoded = Encode(page, seed);
        const auto after = BrowserView(encoded);
        ASSERT_EQ(Describe(after), Describe(before)) << "seed " << seed << "\n" << U8(encoded);
    }
}

// One named page for the LooksUnchanged suite; the name-generator lambda turns name into the
// test's suffix, so each name must be unique and valid as a gtest name.
struct PageCase {
    const char* name;
    const char* page;
};

class LooksUnchanged : public testing::TestWithParam<PageCase> {};

TEST_P(LooksUnchanged, InTheBrowser) { ExpectLooksUnchanged(U16(GetParam().page)); }

// Each page targets a place where the encoder could misread HTML: raw script and style text,
// existing references, quoted brackets, comments and markup declarations, stray brackets, title
// and textarea text, href written as prose, several URL schemes and forms, and a tag left open at
// the end of input.
INSTANTIATE_TEST_SUITE_P(
    Pages, LooksUnchanged,
    testing::Values(
        PageCase{"ScriptAndStyle",
                 "<p>a</p><script>if (a < b && c > d) { s = \"x@y\"; }</script>"
                 "<style>p > a { content: \"@\" }</style><p>b</p>"},
        PageCase{"References",
                 "Tom &amp; Jerry&nbsp;&#169; &#x263A; &copy2024 &notin; &hellip; &unknown; & x"},
        PageCase{"PercentCodesInHref",
                 "<a href=\"mailto:a@b.example?subject=Hi%20there&amp;body=%40x\">m</a>"},
        PageCase{"QuotedBrackets",
                 "<img alt=\"a > b\" title='c < d' data-x=\"<\"><p>text after</p>"},
        PageCase{"Comments",
                 "<!-- a -- b > c \" href=\"d --><!-->e<!--->f<!DOCTYPE x><?pi ?><p>x@y</p>"},
        PageCase{"StrayBrackets", "1 < 2 > 0 <p>text</p> a > b < c"},
        PageCase{"RcData",
                 "<title>a < b &amp; c@d</title><textarea>x<y href=\"z\"</textarea><p>q</p>"},
        PageCase{"HrefInProse", "an href=\"x\" in text, HREF=\"y\" <b>bold</b> \"quoted\""},
        PageCase{"QuoteAfterHrefInOtherValue",
                 "<input value=\"href=\" name=\"q\"><p>tail text</p>"},
        PageCase{"OtherSchemes",
                 "<a href=\"tel:+81-3-1234\">t</a><a href=\"Mailto:a@b.example\">m</a>"
                 "<a href=\"javascript:go('a b')\">j</a><a href=\"HTTP://x.example/\">h</a>"},
        PageCase{"QueryAndFragment",
                 "<a href=\"https://x.example:8080/p/q.html?q=a+b&lang=en#top&x=%41\">h</a>"},
        PageCase{"SchemeWrittenWithReferences",
                 "<a href=\"&#109;&#97;&#x69;&#108;&#x74;o:&#x68;elp%40x.example\">m</a>"
                 "<a href=\"h&#116;tp://x.example/a\">h</a>"},
        PageCase{"LegacyNamesInHref",
                 "<a href=\"https://x.example/p?a=1&copyx=2&not=3&copy=4\">q</a>"},
        PageCase{"NonAsciiInHref",
                 "<a href=\"mailto:a@b.example?subject=\xE3\x81\x82\xC3\xA9\">j</a>"},
        PageCase{"HrefOddForms",
                 "<a href = \"x@y\">1</a><a href='m@n'>2</a><a href=p@q>3</a><a xhref=\"r@s\">4</a>"
                 "<a href=\"\">5</a><a href=\"u\"href=\"v\">6</a>"},
        PageCase{"AtSignInNames", "<button @click=\"go\" data-a@b=1>x</button><x@y>z</x@y>"},
        PageCase{"LineBreaks", "a\r\nb\rc\nd<p\r\nclass=x>e</p>\r\n"},
        PageCase{"Unterminated", "text <a href=\"mailto:x@y"}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// The page puts U+FFFF units in text, in an attribute value, inside a mailto href and in link
// text, and every seed must still render the same.
TEST(PageEncoder, PlaceholderUnitsInThePageComeBack) {
    ExpectLooksUnchanged(
        u"a\uFFFFb<p title=\"\uFFFF\">\uFFFF</p><a href=\"mailto:\uFFFF@x\">\uFFFF</a>");
}

// Walks every "*.htm*" file in both fixture folders; the final count keeps an empty or misplaced
// folder from letting the test pass with nothing checked.
TEST(PageEncoder, FixturePagesLookUnchanged) {
    int checked = 0;
    for (const char* folder : {GLYPHVEIL_TEST_DATA "/pages", GLYPHVEIL_TEST_DATA "/pageencode"}) {
        const QDir pages(QString::fromUtf8(folder));
        for (const QString& name : pages.entryList({QStringLiteral("*.htm*")}, QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            TextFileContent content;
            ASSERT_TRUE(ReadTextFile(pages.filePath(name), content, nullptr));
            ExpectLooksUnchanged(content.text);
            ++checked;
        }
    }
    EXPECT_GE(checked, 5);
}

// Script and style bodies must come back exactly as written, including a literal "&amp;" that the
// browser does not decode there, while the comment keeps its text apart from its at sign, which
// becomes "&#64;".
TEST(PageEncoder, ScriptStyleAndCommentsStayAsWrittenButForAtSigns) {
    const std::u16string script = u"if (a < b && c > d) { s = \"x@y&amp;\"; }";
    const std::u16string style = u"p > a { content: \"@\" } /* &lt; */";
    const std::u16string page = u"<script>" + script + u"</script><style>" + style +
                                u"</style><!-- a -- b > \"c\" me@x.example -->t";
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        EXPECT_NE(out.find(u"<script>" + script + u"</script><style>" + style + u"</style>"),
                  std::u16string::npos);
        EXPECT_NE(out.find(u"<!-- a -- b > \"c\" me&#64;x.example -->"), std::u16string::npos)
            << U8(out);
    }
}

// Every existing reference and percent code must still appear at least as often as before, since
// newly coded characters may add more. The percent sign or ampersand of an existing code must
// never be coded itself: "%25" would make "%20" show up literally, and "&#38;amp;" or "&amp;amp;"
// would display "&amp;" on screen.
TEST(PageEncoder, ExistingReferencesAndPercentCodesAreNeverCodedAgain) {
    const std::u16string page =
        u"x &amp; &nbsp; &#169; &#x263A; &hellip; <a "
        u"href=\"mailto:a@b.example?subject=A%20B&amp;body=%40\">m</a>";
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        for (const char16_t* ref :
             {u"&amp;", u"&nbsp;", u"&#169;", u"&#x263A;", u"&hellip;", u"%20", u"%40"})
            EXPECT_GE(Count(out, ref), Count(page, ref)) << U8(ref) << " in " << U8(out);
        EXPECT_EQ(Count(out, u"%25"), 0u) << U8(out);
        EXPECT_EQ(Count(out, u"&#38;amp;") + Count(out, u"&amp;amp;"), 0u) << U8(out);
    }
}

// Text after stray brackets is still coded, and the tags after them still pass.
TEST(PageEncoder, StrayBracketsDoNotMoveTheTagCount) {
    // The page has a lone ">" before the first tag and a lone "<" between the two elements, so a
    // lexer that paired the stray marks would lose one of the tags.
    const std::u16string page = u"1 > 0 <p>after the stray marks</p> 2 < 3 <b>bold text here</b>";
    int codedAfter = 0;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        const std::size_t p = out.find(u"<p>");
        const std::size_t b = out.find(u"<b>");
        ASSERT_NE(p, std::u16string::npos) << U8(out);
        ASSERT_NE(b, std::u16string::npos) << U8(out);
        EXPECT_NE(out.find(u"</p>", p), std::u16string::npos);
        EXPECT_NE(out.find(u"</b>", b), std::u16string::npos);
        // Counts seeds where a numeric reference appears between "<b>" and "</b>", meaning the
        // bold text was coded. Requiring more than half the seeds allows for random draws that
        // leave this short text plain.
        if (out.find(u"&#", b) < out.find(u"</b>", b)) ++codedAfter;
    }
    EXPECT_GT(codedAfter, kSeeds / 2);
}

// The expected output is identical for every seed: only the at signs in ordinary values become
// "&#64;". Unquoted and single-quoted values and the quoted ">" pass through untouched.
TEST(PageEncoder, TagsKeepNamesAndValuesButForAtSigns) {
    const std::u16string page =
        u"<img src=\"a.png\" alt=\"x@y\" width=3 data-x='q@r' title=\"a > b\">";
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed)
        EXPECT_EQ(Encode(page, seed),
                  u"<img src=\"a.png\" alt=\"x&#64;y\" width=3 data-x='q&#64;r' title=\"a > b\">");
}

TEST(PageEncoder, HrefValuesAreConvertedInsideTheirQuotes) {
    const std::u16string page = u"<a href=\"mailto:someone@example.com\" class=\"m\">";
    std::set<std::u16string> values;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        ASSERT_EQ(out.substr(0, 9), u"<a href=\"") << U8(out);
        ASSERT_EQ(out.substr(out.size() - 12), u"\" class=\"m\">") << U8(out);
        // The value is sliced by fixed lengths: 9 units for `<a href="` and 12 for `" class="m">`,
        // so it runs from index 9 for size minus 21 units.
        const std::u16string value = out.substr(9, out.size() - 21);
        EXPECT_EQ(Count(value, u"%40"), 1u) << U8(value);
        EXPECT_EQ(Count(value, u"@") + Count(value, u"\""), 0u) << U8(value);
        // The prefix stays URL syntax: never a percent code in "mailto:".
        EXPECT_EQ(test::DecodeReferences(value, true).substr(0, 7), u"mailto:");
        values.insert(value);
    }
    // More than 12 distinct values across the 24 seeds shows that the coding of the href varies
    // with the seed.
    EXPECT_GT(values.size(), static_cast<std::size_t>(kSeeds / 2));
}

struct HrefCase {
    const char* value;
    // Each piece is searched for after references are decoded, so a piece fails only if percent
    // coding or other changes altered it.
    std::vector<const char*> verbatim;  // must stand in the value as written
};

// Lets gtest print a case as its href text in failure messages.
void PrintTo(const HrefCase& c, std::ostream* os) { *os << c.value; }

class HrefSyntax : public testing::TestWithParam<HrefCase> {};

// Percent codes go only where they mean the same to the URL: never in a
// scheme, a port, an IPv6 host, query syntax or characters outside ASCII.
TEST_P(HrefSyntax, StaysReadableToTheBrowser) {
    const std::u16string page = u"<a href=\"" + U16(GetParam().value) + u"\">x</a>";
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        // The closing quote is searched from index 9, just past the opening quote, so it ends the
        // href value. The value has its references decoded before the pieces are looked for.
        const std::size_t close = out.find(u'"', 9);
        ASSERT_EQ(out.substr(0, 9), u"<a href=\"");
        ASSERT_NE(close, std::u16string::npos);
        const std::u16string value =
            test::DecodeReferences(std::u16string_view(out).substr(9, close - 9), true);
        for (const char* piece : GetParam().verbatim)
            EXPECT_NE(value.find(U16(piece)), std::u16string::npos) << piece << " in " << U8(value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, HrefSyntax,
    testing::Values(HrefCase{"https://x.example:8080/p", {"https://", ":8080/"}},
                    HrefCase{"http://[::1]:8080/", {"http://[::1]:8080/"}},
                    HrefCase{"//cdn.example:443/x", {"//", ":443/"}},
                    HrefCase{"tel:+81-3-1234", {"tel:+81-3-1234"}},
                    HrefCase{"javascript:go('a b')", {"javascript:go('a b')"}},
                    HrefCase{"HTTP://x.example/", {"HTTP://x.example/"}},
                    HrefCase{"mailto:a@b.example?subject=Hi%20there&cc=c@d.example",
                             {"mailto:", "?", "%20", "&", "=", "%40"}},
                    HrefCase{"page.html?a=1;b=2+3#frag", {"?", "=", ";", "+", "#"}},
                    HrefCase{"mailto:jos\xC3\xA9@x.example?subject=\xE3\x81\x82",
                             {"\xC3\xA9", "\xE3\x81\x82"}}));

// Percent codes only in the address of a mail link: every other URL, and a
// mail link's query, reads exactly as written once references are decoded.
TEST(PageEncoder, UrlsOtherThanMailAddressesKeepTheirCharacters) {
    // Relative paths, an http URL with a port, query and fragment, a capitalised Mailto, another
    // scheme with an at sign, a scheme-relative URL with a user part, and tel.
    const char* values[] = {
        "../_static/pygments.css",
        "https://x.example:8080/a/b.html?x=1&y=%20#top",
        "s.css",
        "Mailto:a@b.example",
        "xmpp:chat@example.org",
        "//user@example.com/",
        "tel:+81-3-1234",
    };
    for (const char* v : values) {
        const std::u16string page = u"<link rel=stylesheet href=\"" + U16(v) + u"\">";
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
            const std::u16string out = Encode(page, seed);
            // The output may contain a percent sign only if the input did, and decoding references
            // must give back the input exactly, so these URLs gain character references at most.
            EXPECT_EQ(out.find(u'%') == std::u16string::npos,
                      page.find(u'%') == std::u16string::npos)
                << U8(out);
            EXPECT_EQ(test::DecodeReferences(out, true), page) << U8(out);
        }
    }
    // For a mailto link only the address part may be percent-coded. After references are decoded,
    // the query must read as written, with its "&amp;" turned into "&".
    const std::u16string mail =
        u"<a href=\"mailto:a@b.example?subject=Hi%20there&amp;body=x\">m</a>";
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(mail, seed);
        const std::u16string decoded = test::DecodeReferences(out, true);
        EXPECT_NE(decoded.find(u"?subject=Hi%20there&body=x\">"), std::u16string::npos) << U8(out);
    }
}

// Lexes each output: any span outside a tag must have no percent sign, and inside a tag a percent
// sign may sit only within an href value.
TEST(PageEncoder, PercentCodesOnlyInHrefValues) {
    const std::u16string page =
        u"<p class=\"c\">plain text with letters a-z_0~9</p><a href=\"mailto:x@x.example\">link</a>"
        u"<img alt=\"value text\"><title>the title</title>";
    bool sawPercentInHref = false;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        HtmlTag tag;
        for (const HtmlSpan& span : LexHtml(out)) {
            const auto text = std::u16string_view(out).substr(span.begin, span.end - span.begin);
            if (span.context != HtmlContext::Tag) {
                EXPECT_EQ(text.find(u'%'), std::u16string_view::npos) << U8(out);
                continue;
            }
            std::vector<HtmlAttribute> attributes;
            const HtmlAttributeVisitor collect = [&](const HtmlAttribute& a) {
                attributes.push_back(a);
            };
            ReadHtmlTag(out, span.begin, &tag, &collect);
            std::u16string outsideHref(text);
            // Values are erased from the tag's copy last to first, so the offsets of earlier
            // attributes, taken relative to span.begin, stay correct after each erase.
            for (auto a = attributes.rbegin(); a != attributes.rend(); ++a) {
                if (a->valueBegin == HtmlAttribute::kNone) continue;
                const auto name =
                    std::u16string_view(out).substr(a->nameBegin, a->nameEnd - a->nameBegin);
                // The name is compared exactly as written, so only lowercase href values are cut
                // out; the page uses only lowercase href.
                if (name != u"href") continue;
                sawPercentInHref |= std::u16string_view(out)
                                        .substr(a->valueBegin, a->valueEnd - a->valueBegin)
                                        .find(u'%') != std::u16string_view::npos;
                outsideHref.erase(a->valueBegin - span.begin, a->valueEnd - a->valueBegin);
            }
            EXPECT_EQ(outsideHref.find(u'%'), std::u16string::npos) << U8(out);
        }
    }
    // At least one seed must have put a percent code in the mailto href, so the checks above did
    // not pass on a page with nothing coded.
    EXPECT_TRUE(sawPercentInHref);
}

TEST(PageEncoder, TextIsMixedCodeWithAtSignsAlwaysCoded) {
    const std::u16string page = u"write to someone@example.com today";
    bool plain = false, decimal = false, hex = false;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const std::u16string out = Encode(page, seed);
        EXPECT_EQ(out.find(u'@'), std::u16string::npos);
        EXPECT_EQ(Count(out, u"&#64;"), 1u) << U8(out);
        // The letter w appears only in "write", so plain becomes true once some seed leaves that
        // character uncoded; decimal and hex record which reference forms were used.
        plain |= out.find(u'w') != std::u16string::npos;
        decimal |= out.find(u"&#") != std::u16string::npos;
        hex |= out.find(u"&#x") != std::u16string::npos;
    }
    EXPECT_TRUE(plain);
    EXPECT_TRUE(decimal);
    EXPECT_FALSE(hex);  // UseHexCode 1: decimal outside link values
}

TEST(PageEncoder, SameSeedSameOutputOtherSeedOtherOutput) {
    const std::u16string page =
        u"<p>Contact: a@b.example, <a href=\"mailto:a@b.example\">mail</a></p>";
    // Equal seeds must match and seeds 7 and 8 must differ, which shows the output depends only on
    // the seed.
    EXPECT_EQ(Encode(page, 7), Encode(page, 7));
    EXPECT_NE(Encode(page, 7), Encode(page, 8));
}

// Builds an engine with the settings the chunked test uses. Both the one-call engine and the
// chunked engine come from here with seed 5, so their random draws line up.
TessaronCore PageEngine(std::uint64_t seed) {
    TessaronCore core(Seeded(seed));
    core.SetNotConvertHTMLTag(true);
    core.SetConvertINQuotes(true);
    core.SetEncodeType(2);
    core.SetUseHexCode(1);
    return core;
}

// A page cut into chunks is converted as one engine call over the whole page
// would be: the cuts never split what the engine looks at around a character.
TEST(PlaceholderFeed, ChunkedConversionEqualsOneCall) {
    const std::u16string tokens[] = {u"mailto:", u"http://", u"https://", u"ftp://", u"\r\n",
                                     u"href=\"", u"HREF=",   u"\"",       u"a",      u"b ",
                                     u" ",       u"<",       u">",        u"#",      u"@",
                                     u"/",       u"\r",      u"\n",       u"m",      u"h"};
    // The fixed mt19937 seed makes the page of at least 100000 units, drawn from the token list,
    // the same on every run.
    std::mt19937 pick(99);
    std::u16string page;
    while (page.size() < 100000) page += tokens[pick() % std::size(tokens)];

    // Period 0 protects nothing. Period 997 protects indices 0–2, 997–999, 1994–1996 and so on,
    // and runs records each such stretch as a half-open range.
    for (const std::size_t period : {std::size_t{0}, std::size_t{997}}) {
        SCOPED_TRACE(period);
        // Every period-th unit and the two after it are protected (none when 0).
        auto isProtected = [&](std::size_t i) { return period != 0 && i % period < 3; };

        std::u16string input = page;
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        for (std::size_t i = 0; i < page.size(); ++i) {
            if (!isProtected(i)) continue;
            input[i] = PlaceholderFeed::kPlaceholder;
            if (!runs.empty() && runs.back().second == i)
                runs.back().second = i + 1;
            else
                runs.emplace_back(i, i + 1);
        }
        // One placeholder per run of protected units.
        std::u16string oneCallInput;
        // Drops each protected unit whose predecessor is also protected, leaving one placeholder
        // per run; for example, indices 997–999 collapse to the unit at 997.
        for (std::size_t i = 0; i < input.size(); ++i)
            if (!(isProtected(i) && i > 0 && isProtected(i - 1))) oneCallInput.push_back(input[i]);
        std::u16string expected;
        std::size_t run = 0;
        // Converts the collapsed text in one call, then replaces the n-th placeholder in the
        // result with the original units of the n-th run to build the expected text.
        for (const char16_t c : PageEngine(5).ConvertStrings(oneCallInput)) {
            if (c == PlaceholderFeed::kPlaceholder)
                expected += page.substr(runs[run].first, runs[run].second - runs[run].first), ++run;
            else
                expected.push_back(c);
        }

        TessaronCore chunked = PageEngine(5);
        std::u16string got;
        int pieces = 0;
        const PlaceholderFeed::Sink sink = [&](std::u16string_view piece) {
            got += piece;
            ++pieces;
            return true;
        };
        // A chunk size of 50 over about 100000 units forces thousands of sink calls; the test
        // requires more than 1000.
        PlaceholderFeed feed(page, chunked, sink, 50);  // thousands of cuts
        // Each unit is reported once, in order, either as visible or as a one-unit protected
        // range; the feed is expected to merge neighbouring ranges itself.
        for (std::size_t i = 0; i < page.size(); ++i) {
            if (isProtected(i))
                feed.Protect(i, i + 1);
            else
                feed.Visible(i);
        }
        ASSERT_TRUE(feed.Finish());
        EXPECT_GT(pieces, 1000);
        // Compared with == inside EXPECT_TRUE, so a mismatch is reported without printing both
        // long strings.
        EXPECT_TRUE(got == expected);
    }
}

TEST(PageEncoder, LargePageLooksUnchanged) {
    TextFileContent content;
    ASSERT_TRUE(ReadTextFile(QStringLiteral(GLYPHVEIL_TEST_DATA "/pages/encode-sample-utf8.htm"),
                             content, nullptr));
    // Repeats the sample page until it reaches at least 200000 units and encodes it with a single
    // seed.
    std::u16string page;
    while (page.size() < 200000) page += content.text;
    const auto before = BrowserView(page);
    EXPECT_TRUE(BrowserView(Encode(page, 3)) == before);
}

TEST(PageEncoder, StreamingStopsWhenTheSinkRefuses) {
    std::u16string page;
    while (page.size() < 200000) page += u"text <b>bold</b> ";
    int calls = 0;
    // The sink refuses the very first piece, so streaming must return false and call the sink
    // exactly once.
    EXPECT_FALSE(StreamPageText(
        page,
        [&](std::u16string_view) {
            ++calls;
            return false;
        },
        Seeded(1)));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace glyphveil
