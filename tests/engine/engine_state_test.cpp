// SPDX-License-Identifier: MIT
// Tag and link state that survives from one call to the next on one engine.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

TEST(EngineState, AnOpenTagGoesOnInTheNextCall) {
    TessaronCore engine = MakeEngine({.notConvertHTMLTag = true});
    EXPECT_EQ(engine.ConvertStrings(u"a<b"), u"&#97;<b");
    EXPECT_EQ(engine.ConvertStrings(u"xyz"), u"xyz");
    EXPECT_EQ(engine.ConvertStrings(u">x"), u">&#120;");
}

TEST(EngineState, ATagDepthBelowZeroNeedsAsManyStarts) {
    TessaronCore engine = MakeEngine({.notConvertHTMLTag = true});
    EXPECT_EQ(engine.ConvertStrings(u"a>b"), u"&#97;>&#98;");
    EXPECT_EQ(engine.ConvertStrings(u"<c>"), u"<&#99;>");
    EXPECT_EQ(engine.ConvertStrings(u"<<c>"), u"<<c>");
}

TEST(EngineState, TagDepthRemainsWhenTagsAreNoLongerTracked) {
    TessaronCore engine = MakeEngine({.notConvertHTMLTag = true});
    engine.ConvertStrings(u"<");
    engine.SetNotConvertHTMLTag(false);
    // '<' and '>' are ordinary again, but the depth left over still keeps text.
    EXPECT_EQ(engine.ConvertStrings(u"x>"), u"x>");
}

TEST(EngineState, AnOpenLinkValueGoesOnInTheNextCall) {
    TessaronCore engine = MakeEngine({.notConvertHTMLTag = true, .convertINQuotes = true});
    EXPECT_EQ(engine.ConvertStrings(u"<a href=\"x"), u"<a href=\"&#120;");
    // Still inside the value (converted although inside a tag) until the quote.
    EXPECT_EQ(engine.ConvertStrings(u"y\">z<i title=\"w\">"), u"&#121;\">&#122;<i title=\"w\">");
}

TEST(EngineState, InitializePropertyResetsOptionsButKeepsTagAndLinkValue) {
    TessaronCore engine = MakeEngine({.encodeType = 1,
                                      .useHexCode = 1,
                                      .notConvertHTMLTag = true,
                                      .convertINQuotes = true,
                                      .onlyConvertHTMLTagElements = true,
                                      .convertTwoByte = false,
                                      .insertBRTag = true});
    engine.ConvertStrings(u"<a href=\"mailto:x");  // leaves a tag and a link value open

    engine.InitializeProperty();
    EXPECT_EQ(engine.EncodeType(), 1);
    EXPECT_EQ(engine.UseHexCode(), 1);
    EXPECT_FALSE(engine.OnlyConvertHTMLTagElements());
    EXPECT_FALSE(engine.NotConvertHTMLTag());
    EXPECT_FALSE(engine.ConvertINQuotes());
    EXPECT_FALSE(engine.InsertBRTag());
    EXPECT_TRUE(engine.ConvertTwoByte());

    // The link value is still open, so UseHexCode 1 still writes percent codes;
    // but the link is forgotten (hrefPending cleared), so no quote closes it:
    // the quote is coded like any character of the value.
    const std::u16string result = engine.ConvertStrings(std::u16string(40, u'y') + u"\"");
    EXPECT_NE(result.find(u"%79"), std::u16string::npos) << Utf8(result);
    EXPECT_EQ(result.substr(result.size() - 6), u"&quot;");
}

TEST(EngineState, OptionsCanChangeBetweenCalls) {
    TessaronCore engine = MakeEngine({});
    EXPECT_EQ(engine.ConvertStrings(u"a"), u"&#97;");
    engine.SetUseHexCode(2);
    EXPECT_EQ(engine.ConvertStrings(u"a"), u"&#x61;");
    engine.SetUseHexCode(65538);  // stored as a 16-bit value, as documented
    EXPECT_EQ(engine.UseHexCode(), 2);
}

// The view form reuses one buffer between calls; chunks of growing and
// shrinking size must give what ConvertStrings gives, state and draws alike.
TEST(EngineState, ConvertStringsViewGivesTheSameChunksAsConvertStrings) {
    const std::u16string_view chunks[] = {
        u"<a href=\"mailto:x@y.example\">mail", std::u16string_view(),
        u"</a> \u3042\u3044 long text to code, long text to code, and more", u"a",
        u"<p title=\"q\">z@w.example</p>\r\n"};
    for (const std::int32_t type : {0, 1, 2, 3}) {
        const EngineSetup setup{.encodeType = type,
                                .useHexCode = 1,
                                .notConvertHTMLTag = true,
                                .convertINQuotes = true};
        TessaronCore copied = MakeEngine(setup, 7);
        TessaronCore viewed = MakeEngine(setup, 7);
        for (const std::u16string_view chunk : chunks) {
            const std::u16string expected = copied.ConvertStrings(chunk);
            EXPECT_EQ(Utf8(viewed.ConvertStringsView(chunk)), Utf8(expected)) << type;
        }
    }
}

}  // namespace
}  // namespace glyphveil::test
