// SPDX-License-Identifier: MIT
// The breaks a reveal-on-gesture page gets where a harvester still reads an
// address: each kind of place takes the one break that changes nothing a
// browser shows or does, and the places where any break would are kept.
#include <gtest/gtest.h>

#include <string>

#include "riskcheck/fix/readable_breaks.h"
#include "riskcheck/harvest/harvest_check.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::Narrow;

// Counts the matches ForEachReadableMatch reports on page, whatever their class, address or span
// (the callback ignores its arguments), so 0 means no harvester reads any address there.
int Readable(std::u16string_view page) {
    int count = 0;
    ForEachReadableMatch(page,
                         [&](int, std::u16string_view, std::size_t, std::size_t) { ++count; });
    return count;
}

// One kind of place on a page: page holds a plain address there and broken is what
// BreakReadableAddresses must return. Where broken equals page, no break may stand in that place
// and the address is expected to be counted as kept.
struct Case {
    const char* where;
    std::u16string_view page;
    std::u16string_view broken;  // the same page when nothing may stand there
};

const Case kCases[] = {
    {"shown text", u"<p>a@example.org</p>", u"<p>a<!---->@example.org</p>"},
    {"references in text", u"<p>a&#64;example.org</p>", u"<p>a<!---->&#64;example.org</p>"},
    {"svg text", u"<svg><text>a&#x40;example.org</text></svg>",
     u"<svg><text>a<!---->&#x40;example.org</text></svg>"},
    {"comment", u"<!-- old: a&#64;example.org -->", u"<!-- old: a&#9;&#64;example.org -->"},
    {"doctype", u"<!DOCTYPE a@example.org>", u"<!DOCTYPE a@example.org>"},
    {"mail link", u"<a href=\"mailto:a&#64;example.org\">x</a>",
     u"<a href=\"mailto:a&#9;&#64;example.org\">x</a>"},
    {"percent-coded link", u"<a href='mailto:a%40example.org'>x</a>",
     u"<a href='mailto:a&#9;%40example.org'>x</a>"},
    {"unquoted src", u"<img src=//a@example.org/i.png>", u"<img src=//a&#9;@example.org/i.png>"},
    {"srcset", u"<img srcset=\"//a@example.org/i.png 2x\">",
     u"<img srcset=\"//a@example.org/i.png 2x\">"},
    {"title attribute", u"<img alt=x title=\"a@example.org\">",
     u"<img alt=x title=\"a&#8288;@example.org\">"},
    {"form value", u"<input value=\"a@example.org\">", u"<input value=\"a@example.org\">"},
    {"meta author", u"<meta content=\"Ann, a@example.org\" name=author>",
     u"<meta content=\"Ann, a&#8288;@example.org\" name=author>"},
    {"meta refresh", u"<meta http-equiv=refresh content=\"0;url=mailto:a@example.org\">",
     u"<meta http-equiv=refresh content=\"0;url=mailto:a@example.org\">"},
    {"microdata", u"<meta itemprop=email content=\"a@example.org\">",
     u"<meta itemprop=email content=\"a@example.org\">"},
    {"title element", u"<title>a@example.org</title>", u"<title>a&#8288;@example.org</title>"},
    {"textarea", u"<textarea>a@example.org</textarea>", u"<textarea>a@example.org</textarea>"},
    {"JSON-LD", u"<script type=\"application/ld+json\">{\"email\":\"a@example.org\"}</script>",
     u"<script type=\"application/ld+json\">{\"email\":\"a\\u0040example.org\"}</script>"},
    {"template script", u"<script type=\"text/template\">a@example.org</script>",
     u"<script type=\"text/template\">a@example.org</script>"},
    {"xmp", u"<xmp>a@example.org</xmp>", u"<xmp>a@example.org</xmp>"},
    {"style", u"<style>/* a@example.org */</style>", u"<style>/* a@example.org */</style>"},
};

// Each case holds exactly one address, so a changed page must count one break and nothing kept,
// and an unchanged page one kept and no break. Only changed pages are then run through Readable,
// since a kept address is still there to be read.
TEST(ReadableBreaks, EachPlaceTakesItsBreak) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.where);
        ReadableBreaks breaks;
        const std::u16string broken = BreakReadableAddresses(std::u16string(c.page), &breaks);
        EXPECT_EQ(Narrow(broken), Narrow(c.broken));
        const bool changed = c.page != c.broken;
        EXPECT_EQ(breaks.broken, changed ? 1u : 0u);
        EXPECT_EQ(breaks.kept, changed ? 0u : 1u);
        if (changed) {
            EXPECT_EQ(Readable(broken), 0);
        }
    }
}

// The href that a style rule selects keeps its value exactly as written, while the same address in
// the title attribute still takes its word joiner break.
TEST(ReadableBreaks, StyleRulesOnHrefsKeepLinksAsWritten) {
    const std::u16string page =
        u"<style>a[href=\"mailto:a@example.org\"]{color:red}</style>"
        u"<a href=\"mailto:a@example.org\" title=\"a@example.org\">x</a>";
    const std::u16string broken = BreakReadableAddresses(page);
    EXPECT_NE(broken.find(u"href=\"mailto:a@example.org\""), std::u16string::npos);
    EXPECT_NE(broken.find(u"title=\"a&#8288;@example.org\""), std::u16string::npos);
}

// 20000 paragraphs whose names cycle from na to nz; every address must take the empty comment
// break, checked against the whole expected page at once.
TEST(ReadableBreaks, EveryAddressOfALongPageIsBrokenAndTheRestKept) {
    // Many pieces of the harvesters' reading, addresses across their seams.
    std::u16string page, expected;
    for (int i = 0; i < 20000; ++i) {
        const std::u16string n = std::u16string(u"n") + static_cast<char16_t>(u'a' + i % 26);
        page += u"<p>" + n + u"@example.org and some more words around it</p>\n";
        expected += u"<p>" + n + u"<!---->@example.org and some more words around it</p>\n";
    }
    EXPECT_EQ(BreakReadableAddresses(page), expected);

    // One tag of many addresses is read once, not once an address.
    std::u16string tag = u"<p", tagBroken = u"<p";
    for (int i = 0; i < 20000; ++i) {
        tag += u" title=\"a@example.org\"";
        tagBroken += u" title=\"a&#8288;@example.org\"";
    }
    ReadableBreaks breaks;
    EXPECT_EQ(BreakReadableAddresses(tag + u">", &breaks), tagBroken + u">");
    EXPECT_EQ(breaks.broken, 20000u);
}

}  // namespace
}  // namespace glyphveil
