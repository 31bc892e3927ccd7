// SPDX-License-Identifier: MIT
// Markup the engine must leave working: tags that span lines, quoted attribute
// values holding '<' or '>', and the characters that can't stand for themselves.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

const EngineSetup kTags{.notConvertHTMLTag = true, .convertINQuotes = true, .insertBRTag = true};

// Coded form of "mail" and of the link value "mailto:x@y" (type 0, decimal).
constexpr std::u16string_view kMail = u"&#109;&#97;&#105;&#108;";
constexpr std::u16string_view kMailtoXY =
    u"&#109;&#97;&#105;&#108;&#116;&#111;&#58;&#120;&#64;&#121;";

std::u16string Join(std::initializer_list<std::u16string_view> parts) {
    std::u16string joined;
    for (auto part : parts) joined += part;
    return joined;
}

struct TagCase {
    const char* name;
    std::u16string_view text;
    std::u16string expected;
};

TEST(TagMarkup, TagsAndQuotedValuesStayMarkup) {
    const TagCase cases[] = {
        // A line break inside a tag stays a line break: "<br />" there would end the tag.
        {"line break in tag", u"<a\r\nhref=\"mailto:x@y\">mail</a>\r\nx",
         Join({u"<a\r\nhref=\"", kMailtoXY, u"\">", kMail, u"</a>\r\n<br />&#120;"})},
        {"line break in a value", u"<img alt=\"a\r\nb\">", u"<img alt=\"a\r\nb\">"},
        // '>' and '<' in a quoted value are characters, not the end of the tag.
        {"> in double quotes", u"<a title=\"1>2\" href=\"mailto:x@y\">mail</a>",
         Join({u"<a title=\"1>2\" href=\"", kMailtoXY, u"\">", kMail, u"</a>"})},
        {"> in single quotes", u"<a title='1>2' href=\"mailto:x@y\">mail</a>",
         Join({u"<a title='1>2' href=\"", kMailtoXY, u"\">", kMail, u"</a>"})},
        {"< in quotes", u"<i title = \"a<b\">x</i>y", u"<i title = \"a<b\">&#120;</i>&#121;"},
        // A quote that opens no value ("it's") is a character.
        {"quote without =", u"<i it's>x</i>", u"<i it's>&#120;</i>"},
        {"> in a link value", u"<a href=\"mailto:x>y\">m</a>",
         u"<a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;&#120;&#62;&#121;\">&#109;</a>"},
    };
    for (const TagCase& c : cases) {
        TessaronCore engine = MakeEngine(kTags);
        EXPECT_EQ(Utf8(engine.ConvertStrings(c.text)), Utf8(c.expected)) << c.name;
    }
}

TEST(TagMarkup, AScriptTypeKeepsALineBreakInsideATag) {
    TessaronCore engine = MakeEngine({.encodeType = kEncodeScript,
                                      .notConvertHTMLTag = true,
                                      .convertINQuotes = true,
                                      .insertBRTag = true});
    const ParsedScript parsed =
        ParseScriptResult(engine.ConvertStrings(u"<a\r\nhref=x>m</a>\r\ny"));
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(Utf8(parsed.Joined()), Utf8(u"<a\nhref=x>m</a><br />y"));
}

// Left plain, '<' would start a tag and '&' join the characters after it into a
// reference, so type 3 codes them like the mixed types do.
TEST(TagMarkup, TypeThreeNeverLeavesLessThanOrAmpersandPlain) {
    struct Case {
        bool notConvertHTMLTag;
        std::u16string_view text;
        std::u16string_view written;
    } const cases[] = {
        {false, u"x<y & z>", u"x&#60;y &#38; z>"},
        {true, u"<b>a & b</b>", u"<b>a &#38; b</b>"},  // no reference, so no markup
        {true, u"a &amp; b", u"a &amp; b"},            // a reference stays markup
    };
    for (const Case& c : cases) {
        TessaronCore engine =
            MakeEngine({.encodeType = kEncodeScript, .notConvertHTMLTag = c.notConvertHTMLTag});
        const ParsedScript parsed = ParseScriptResult(engine.ConvertStrings(c.text));
        ASSERT_EQ(parsed.error, "") << Utf8(c.text);
        EXPECT_EQ(Utf8(parsed.Joined()), Utf8(c.written)) << Utf8(c.text);
    }
}

}  // namespace
}  // namespace glyphveil::test
