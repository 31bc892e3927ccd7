// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/fix/whole_link.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::DecodeReferences;
using test::Narrow;
using test::ScriptOutput;

constexpr std::u16string_view kAddress = u"a@b.example";
constexpr std::u16string_view kScriptStart = u"<script type=\"text/javascript\">";
constexpr std::u16string_view kScriptEnd = u"</script>";

FixOptions ScriptOptions(std::uint64_t seed, int type = 4) {
    FixOptions options;
    options.method = FixMethod::JavaScript;
    options.plainEncodeType = type;
    options.random = std::make_shared<RandomSource>(seed);
    return options;
}

// What a browser with scripts builds from a fixed page: each script block
// replaced by what it writes, each noscript element dropped.
std::u16string WithScriptsRun(std::u16string_view page) {
    std::u16string out;
    for (std::size_t at = 0;;) {
        const std::size_t script = page.find(kScriptStart, at);
        const std::size_t noscript = page.find(u"<noscript>", at);
        const std::size_t next = std::min(script, noscript);
        out += page.substr(at, next - at);
        if (next == std::u16string_view::npos) return out;
        if (next == noscript) {
            at = page.find(u"</noscript>", next) + 11;
        } else {
            const std::size_t end = page.find(kScriptEnd, next) + kScriptEnd.size();
            out += ScriptOutput(page.substr(next, end - next));
            at = end;
        }
    }
}

// What a harvester reads that decodes references, percent codes or both.
std::vector<std::u16string> HarvesterReadings(std::u16string_view page) {
    return {DecodeReferences(page), DecodeReferences(page, true),
            DecodeReferences(DecodeReferences(page, true), true)};
}

std::size_t Count(std::u16string_view text, std::u16string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::u16string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

// Links written whole: the address is in no reading of the page's bytes, and
// the page the scripts write is the source.
TEST(WholeLink, HidesTheAddressOfEveryLinkItWrites) {
    struct Case {
        std::u16string page;
        std::size_t blocks;     // script blocks in the result
        std::size_t noscripts;  // the links' content stands in for browsers without scripts
    };
    const Case cases[] = {
        {u"<p>Write <a href=\"mailto:a@b.example\">to us</a>.</p>", 1, 1},
        {u"<a href=\"mailto:a@b.example\">a@b.example</a>", 1, 0},
        {u"<a class=x href=\"mailto:a@b.example\" title=\"a@b.example\"><b>a@b.example</b> &amp; "
         u"<i>co</i></a>",
         1, 0},
        {u"<a href='mailto:a@b.example?subject=Hi%20there&amp;body=x'>mail</a>", 1, 1},
        {u"<a href=\"mailto:c@d.example,a@b.example?cc=&#101;@b.example\">both</a>", 1, 1},
        {u"<a href=\"mailto:a@b.example\">one</a> <A HREF=\"MAILTO:a@b.example\">two</A>", 2, 2},
        // The text occurrence gets the plain (script) form of its own.
        {u"<a href=\"mailto:a@b.example\">mail</a> or write to a@b.example.", 2, 1},
        // A link value is read as the browser reads it: a coded scheme is a mail link.
        {u"<a href=\"&#109;ailto:a@b.example\">mail</a>", 1, 1},
        {u"<a href=\"mailto&#58;a@b.example\">mail</a>", 1, 1},
        {u"<a href=\"MAILTO&colon;a@b.example\">mail</a>", 1, 1},
        // Content that a reader of references finds an address in is no fallback.
        {u"<a href=\"mailto:a@b.example\">a&#64;b.example</a>", 1, 0},
        {u"<a href=\"mailto:a@b.example\">a&commat;b.example</a>", 1, 0},
        // HTML doesn't close "<a/>", and a link inside a link closes the open
        // one first, with or without the script: written whole like any other.
        {u"<a id=\"top\"/>Top <a href=\"mailto:a@b.example\">mail</a>", 1, 1},
        {u"<a href=\"/home\">home <a href=\"mailto:a@b.example\">x</a></a>", 1, 1},
        {u"<a href=\"mailto:a@b.example\"/>x</a>", 1, 1},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            for (int type : {3, 4, 5}) {
                FixOptions options = ScriptOptions(seed, type);
                options.useHexCode = static_cast<int>(seed % 4);
                const std::u16string fixed = FixText(c.page, {{std::u16string(kAddress)}}, options);
                SCOPED_TRACE(Narrow(fixed));
                EXPECT_EQ(Count(fixed, kScriptStart), c.blocks);
                EXPECT_EQ(Count(fixed, u"<noscript>"), c.noscripts);
                for (const std::u16string& reading : HarvesterReadings(fixed))
                    EXPECT_EQ(reading.find(kAddress), std::u16string::npos) << Narrow(reading);
                EXPECT_EQ(DecodeReferences(WithScriptsRun(fixed), true),
                          DecodeReferences(c.page, true));
            }
        }
    }
}

// Where a script block could not write the same element, or could not run,
// the link keeps the link form in its href and the plain form in its text.
TEST(WholeLink, KeepsTheSeparateFormsWhereAWholeLinkCantStand) {
    const std::u16string pages[] = {
        u"<a href=\"mailto:a@b.example\">x<script>f()</script></a>",
        u"<a href=\"mailto:a@b.example\"><style>b{}</style>x</a>",
        u"<a href=\"mailto:a@b.example\"><iframe src=f></iframe>x</a>",
        u"<a href=\"mailto:a@b.example\"><form><input></form>x</a>",
        u"<a href=\"mailto:a@b.example\">x<!-- note --></a>",
        u"<a href=\"mailto:a@b.example\"><div>x</div></a>",
        u"<svg><a href=\"mailto:a@b.example\"><text>x</text></a></svg>",
        u"<noscript><a href=\"mailto:a@b.example\">x</a></noscript>",
        u"<template><a href=\"mailto:a@b.example\">x</a></template>",
        u"<a href=\"mailto:a@b.example\">x",
        // No script runs in a page whose policy forbids inline ones.
        u"<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'self'\">"
        u"<a href=\"mailto:a@b.example\">x</a>",
        u"<p title=\"<a href=&quot;mailto:a@b.example&quot;>x</a>\">y</p>",
        u"<a href=\"mailto:a@b.example\">x</a ",
    };
    for (const auto& page : pages) {
        const std::u16string fixed = FixText(page, {{std::u16string(kAddress)}}, ScriptOptions(1));
        SCOPED_TRACE(Narrow(fixed));
        // No script block writes a start tag of a link.
        EXPECT_EQ(Count(ScriptOutput(fixed), u"<a "), 0u);
        EXPECT_EQ(Count(ScriptOutput(fixed), u"<A "), 0u);
    }
    // An unchecked address, or a checked item that is no plain address, keeps the link apart too.
    const std::u16string page = u"<a href=\"mailto:c@d.example\">c@d.example</a> a@b.example";
    EXPECT_EQ(
        Count(ScriptOutput(FixText(page, {{std::u16string(kAddress)}}, ScriptOptions(2))), u"<a "),
        0u);
    const std::u16string link = u"<a href=\"mailto:a@b.example\">x</a>";
    EXPECT_EQ(
        Count(ScriptOutput(FixText(link, {{std::u16string(kAddress)}, {u"x<"}}, ScriptOptions(2))),
              u"<a "),
        0u);
}

// The option off, the normal-codes method and non-script output types give
// the separate forms: the link's href in references, the link text apart.
TEST(WholeLink, OnlyForScriptOutputAndWhenSwitchedOn) {
    const std::u16string page = u"<a href=\"mailto:a@b.example\">a@b.example</a>";
    FixOptions off = ScriptOptions(3);
    off.scriptWholeLink = false;
    FixOptions normal = ScriptOptions(3);
    normal.method = FixMethod::NormalCodes;
    normal.plainEncodeType = -1;
    const FixOptions cases[] = {off, normal, ScriptOptions(3, 2), ScriptOptions(3, 0)};
    for (const FixOptions& options : cases) {
        const std::u16string fixed = FixText(page, {{std::u16string(kAddress)}}, options);
        EXPECT_EQ(fixed.find(u"<a href=\""), 0u) << Narrow(fixed);
        EXPECT_EQ(DecodeReferences(fixed.substr(0, fixed.find(u"\">") + 1), true),
                  u"<a href=\"mailto:a@b.example\"");
    }
    // On by default.
    EXPECT_TRUE(FixOptions().scriptWholeLink);
    EXPECT_EQ(FixText(page, {{std::u16string(kAddress)}}, ScriptOptions(3)).find(kScriptStart), 0u);
}

// The batch fix's form (pieces, every occurrence listed) writes what FixText does.
TEST(WholeLink, PiecesGiveTheSameResult) {
    const std::u16string page =
        u"<p><a href=\"mailto:a@b.example\">a@b.example</a> <xmp>a@b.example</xmp> a@b.example "
        u"<a href=\"mailto:c@d.example\"><b>c@d.example</b></a></p>";
    const std::vector<std::u16string_view> listed = {u"a@b.example", u"a@b.example",
                                                     u"a@b.example", u"a@b.example",
                                                     u"c@d.example", u"c@d.example"};
    std::vector<FixItem> items;
    for (std::u16string_view item : listed) items.push_back({std::u16string(item), true});
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const std::u16string whole = FixText(page, items, ScriptOptions(seed));
        std::u16string joined;
        ASSERT_TRUE(
            FixTextInPieces(page, listed, ScriptOptions(seed), [&](std::u16string_view piece) {
                joined += piece;
                return true;
            }));
        EXPECT_EQ(Narrow(joined), Narrow(whole));
        EXPECT_EQ(Count(whole, kScriptStart), 3u);
        EXPECT_NE(whole.find(u"<xmp>a@b.example</xmp>"), std::u16string::npos);
    }
}

TEST(WholeLink, FindsLinksAndAtSignForms) {
    const std::u16string page = u"<a href=mailto:a@b.jp>x</a><a href=\"mailto:c@d.jp\">y</a>";
    const auto links = FindWholeLinks(page, [](std::u16string_view a) { return a == u"a@b.jp"; });
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(page.substr(links[0].begin, links[0].end - links[0].begin),
              u"<a href=mailto:a@b.jp>x</a>");
    EXPECT_EQ(page.substr(links[0].contentBegin, links[0].contentEnd - links[0].contentBegin),
              u"x");

    const std::u16string converted = u"a@b &#64; &#x40; &#X0040 %40 &commat; &#65; %41 &#6";
    std::vector<std::u16string> forms;
    for (const ScriptCut& cut : AtSignCuts(converted))
        forms.emplace_back(converted.substr(cut.begin, cut.end - cut.begin));
    EXPECT_EQ(forms, (std::vector<std::u16string>{u"@", u"&#64;", u"&#x40;", u"&#X0040", u"%40",
                                                  u"&commat;"}));
}

}  // namespace
}  // namespace glyphveil
