// SPDX-License-Identifier: MIT
// Fixed results of the conversion: options in, exact text out.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

struct Example {
    const char* what;
    EngineSetup setup;
    std::u16string_view input;
    std::u16string_view expected;
};

const EngineSetup kDecimal{};
const EngineSetup kHex{.useHexCode = 2};
const EngineSetup kNamed{.encodeType = 1};
const EngineSetup kTags{.notConvertHTMLTag = true};
const EngineSetup kTagsAndLinks{.notConvertHTMLTag = true, .convertINQuotes = true};

const Example kExamples[] = {
    {"decimal", kDecimal, u"a@b", u"&#97;&#64;&#98;"},
    {"hexadecimal", kHex, u"a@b", u"&#x61;&#x40;&#x62;"},
    {"percent form outside a link is decimal", {.useHexCode = 1}, u"a@b", u"&#97;&#64;&#98;"},
    {"type 1 without names", kNamed, u"a@b", u"&#97;&#64;&#98;"},
    {"type 1 hexadecimal", {.encodeType = 1, .useHexCode = 2}, u"a@b", u"&#x61;&#x40;&#x62;"},
    {"names", kNamed, u"<&>", u"&lt;&amp;&gt;"},
    {"no names in type 0", kDecimal, u"<&>", u"&#60;&#38;&#62;"},
    {"type 1 Latin-1 names", kNamed, u"\u00e9\u00c7\u00a8\u00ab\u00ac\u00aa'",
     u"&eacute;&Ccedil;&uml;&laquo;&not;&ordf;&#39;"},
    {"type 0 Latin-1", kDecimal, u"\u00e9\u00c7\u00a8\u00ab\u00ac\u00aa'",
     u"&#233;&#199;&#168;&#171;&#172;&#170;&#39;"},
    {"a negative type writes names as type 1", {.encodeType = -1}, u"&a", u"&amp;&#97;"},
    {"UseHexCode out of range is decimal", {.useHexCode = 7}, u"a", u"&#97;"},
    {"single digits are padded", kDecimal, u"\t\r\n", u"&#09;\r\n"},
    {"single hex digits are padded", kHex, u"\n\x0F", u"&#x0A;&#x0F;"},
    {"kana", kHex, u"\u3042", u"&#x3042;"},

    // Line breaks.
    {"CR LF stays", kDecimal, u"a\r\nb", u"&#97;\r\n&#98;"},
    {"CR LF gets a <br /> at the start of the next line",
     {.insertBRTag = true},
     u"a\r\nb",
     u"&#97;\r\n<br />&#98;"},
    {"lone CR and LF are characters", {.insertBRTag = true}, u"\r\n\n\r", u"\r\n<br />&#10;&#13;"},
    {"LF CR is no pair", kDecimal, u"\n\r", u"&#10;&#13;"},

    // The two-byte test.
    {"kana below U+8000 is converted", kDecimal, u"\u3042", u"&#12354;"},
    {"two-byte kana kept", {.convertTwoByte = false}, u"\u3042", u"\u3042"},
    {"kanji from U+8000 kept", kDecimal, u"\u8a9e\uff71", u"\u8a9e\uff71"},
    {"kanji from U+8000 kept either way",
     {.convertTwoByte = false},
     u"\u8a9e\uff71",
     u"\u8a9e\uff71"},
    {"one-byte in code page 932", {.convertTwoByte = false}, u"\u00e9", u"&#233;"},
    {"surrogate pair kept", kDecimal, u"\U0001F600", u"\U0001F600"},

    // Tags.
    {"link-only mode leaves text alone", {.onlyConvertHTMLTagElements = true}, u"a@b", u"a@b"},
    {"hash outside a tag", kTags, u"<b>x#y</b>", u"<b>&#120;&#35;&#121;</b>"},
    {"hash inside a tag", kTags, u"<a name=#top>", u"<a name=#top>"},
    {"quoted link value", kTagsAndLinks, u"<a href=\"mailto:x@y\">",
     u"<a href=\"&#109;&#97;&#105;&#108;&#116;&#111;&#58;&#120;&#64;&#121;\">"},
    {"HREF in capitals", kTagsAndLinks, u"<A HREF=\"x\">", u"<A HREF=\"&#120;\">"},
    {"other attributes stay", kTagsAndLinks, u"<img alt=\"x\">", u"<img alt=\"x\">"},
    {"no link values without ConvertINQuotes", kTags, u"<a href=\"mailto:x@y\">",
     u"<a href=\"mailto:x&#64;y\">"},
    {"apostrophes do not delimit a link value in types 0 to 2", kTagsAndLinks, u"<a href='x'>",
     u"<a href='x'>"},
    {"a tag end before a start", kTags, u"a>b<c>", u"&#97;>&#98;<&#99;>"},
    {"link values in the link-only mode",
     {.onlyConvertHTMLTagElements = true},
     u"x@y <a href=\"x@y\">x@y</a>",
     u"x@y <a href=\"&#120;&#64;&#121;\">x@y</a>"},
    {"hash is coded in the link-only mode", {.onlyConvertHTMLTagElements = true}, u"#a", u"&#35;a"},
};

class ConversionExample : public testing::TestWithParam<Example> {};

TEST_P(ConversionExample, GivesTheExactText) {
    const Example& example = GetParam();
    TessaronCore engine = MakeEngine(example.setup);
    const std::u16string result = engine.ConvertStrings(example.input);
    EXPECT_EQ(Utf8(result), Utf8(example.expected)) << example.what;
}

INSTANTIATE_TEST_SUITE_P(Engine, ConversionExample, testing::ValuesIn(kExamples));

TEST(Conversion, EmptyTextGivesEmptyResultInTypesZeroToTwo) {
    for (int type = 0; type <= 2; ++type) {
        TessaronCore engine = MakeEngine({.encodeType = type});
        EXPECT_EQ(engine.ConvertStrings(u"", u"fallback"), u"") << type;
    }
}

TEST(Conversion, NewEngineHasTheDocumentedDefaults) {
    TessaronCore engine;
    EXPECT_EQ(engine.EncodeType(), 0);
    EXPECT_EQ(engine.UseHexCode(), 0);
    EXPECT_FALSE(engine.OnlyConvertHTMLTagElements());
    EXPECT_FALSE(engine.NotConvertHTMLTag());
    EXPECT_TRUE(engine.ConvertTwoByte());
    EXPECT_FALSE(engine.ConvertINQuotes());
    EXPECT_FALSE(engine.InsertBRTag());
    EXPECT_EQ(engine.JavaScriptLevel(), 0);
    EXPECT_EQ(engine.ConvertStrings(u"a@b"), u"&#97;&#64;&#98;");
}

}  // namespace
}  // namespace glyphveil::test
