// SPDX-License-Identifier: MIT
// The character references a browser reads, in text and in attribute values.
#include "engine/html_char_ref.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

struct Case {
    std::u16string_view page;
    std::size_t inText;
    std::size_t inAttribute;
};

TEST(CharRefLength, ReadsWhatABrowserReads) {
    const Case kCases[] = {
        {u"&amp;", 5, 5},    {u"&amp", 4, 4},     {u"&amp x", 4, 4},
        {u"&ampx", 4, 0},  // in an attribute a legacy name must not run on
        {u"&amp=1", 4, 0},   {u"&amp2", 4, 0},    {u"&amp-", 4, 4},
        {u"&amp&", 4, 4},    {u"&notin", 4, 0},  // the longest legacy name, "&not"
        {u"&notin;", 7, 7},  {u"&frac12x", 7, 0}, {u"&frac1", 0, 0},
        {u"&Amp", 0, 0},                          // names are case-sensitive
        {u"&hellip;", 8, 8}, {u"&hellip", 0, 0},  // needs its ';'
        {u"&#169;", 6, 6},   {u"&#169x", 5, 5},   // numeric forms need no ';', in attributes too
        {u"&#xA9g", 5, 5},   {u"&#X1f;", 6, 6},   {u"&#", 0, 0},
        {u"&#x;", 0, 0},     {u"&;", 0, 0},       {u"& amp;", 0, 0},
        {u"&", 0, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CharRefLength(c.page, 0), c.inText) << Utf8(c.page);
        EXPECT_EQ(CharRefLength(c.page, 0, CharRefPlace::kAttribute), c.inAttribute)
            << Utf8(c.page);
    }
    EXPECT_EQ(CharRefLength(u"x&lt;", 1), 4u);
    EXPECT_EQ(CharRefLength(u"x&lt;", 0), 0u);
    EXPECT_EQ(LegacyEntityCharacter(u"yuml"), u'\u00FF');
    EXPECT_EQ(LegacyEntityCharacter(u"hellip"), u'\0');
}

}  // namespace
}  // namespace glyphveil::test
