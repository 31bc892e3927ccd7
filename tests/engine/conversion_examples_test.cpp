// SPDX-License-Identifier: MIT
// Fixed results of the conversion: options in, exact text out.
#include <gtest/gtest.h>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

// A label that names the failing row, the engine options, the input, and the exact text that must
// come out.
struct Example {
    const char* what;
    EngineSetup setup;
    std::u16string_view input;
    std::u16string_view expected;
};

// The empty setup writes decimal references, as the engine's defaults do.
const EngineSetup kDecimal{};
// UseHexCode 2 is the hexadecimal form. 1 is the percent form, which the rows show only inside
// link values, with decimal everywhere else.
const EngineSetup kHex{.useHexCode = 2};
const EngineSetup kNamed{.encodeType = 1};
const EngineSetup kTags{.notConvertHTMLTag = true};
const EngineSetup kTagsAndLinks{.notConvertHTMLTag = true, .convertINQuotes = true};

// The rows also fix the line and width rules. CR LF passes as it is, and InsertBRTag puts "<br />"
// after it. A lone LF is coded as "&#10;", while a lone CR is written as CR LF. Units from U+8000
// up and surrogate pairs are never coded. With ConvertTwoByte off, units below U+8000 that are two
// bytes in code page 932 are kept too. References pass whole only when the text is treated as
// HTML.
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
    {"a lone LF is a character, a lone CR a line break",
     {.insertBRTag = true},
     u"\r\n\n\r",
     u"\r\n<br />&#10;\r\n<br />"},
    {"LF CR is no pair", kDecimal, u"\n\r", u"&#10;\r\n"},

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

    // Character references in a text that is HTML are markup: they pass as a
    // whole, in the forms a browser reads; anything else with '&' is coded.
    {"named reference", kTags, u"a&amp;b", u"&#97;&amp;&#98;"},
    {"named references in the type-1 form",
     {.encodeType = 1, .notConvertHTMLTag = true},
     u"&lt;&copy;",
     u"&lt;&copy;"},
    {"numeric references", kTags, u"&#169; &#xA9;", u"&#169;&#32;&#xA9;"},
    {"numeric reference without ';'", kTags, u"&#169x", u"&#169&#120;"},
    {"legacy name without ';'", kTags, u"&copy2", u"&copy&#50;"},
    {"longest legacy name", kTags, u"&notin", u"&not&#105;&#110;"},
    {"any name with ';'", kTags, u"&hellip;&foo;", u"&hellip;&foo;"},
    {"a long name", kTags, u"&CounterClockwiseContourIntegral;",
     u"&CounterClockwiseContourIntegral;"},
    {"no reference", kTags, u"R&D &; &#;&",
     u"&#82;&#38;&#68;&#32;&#38;&#59;&#32;&#38;&#35;&#59;&#38;"},
    {"reference in a link value", kTagsAndLinks, u"<a href=\"?a&amp;b\">",
     u"<a href=\"&#63;&#97;&amp;&#98;\">"},
    // In an attribute a legacy name before '=' or a letter or digit is text.
    {"legacy name before '=' in a link value", kTagsAndLinks, u"<a href=\"&copy=1\">",
     u"<a href=\"&#38;&#99;&#111;&#112;&#121;&#61;&#49;\">"},
    {"legacy name before '-' in a link value", kTagsAndLinks, u"<a href=\"&copy-1\">",
     u"<a href=\"&copy&#45;&#49;\">"},
    {"reference in the link-only mode",
     {.onlyConvertHTMLTagElements = true},
     u"&#169; <a href=\"&#64;\">",
     u"&#169; <a href=\"&#64;\">"},
    {"a text meant literally codes references too", kDecimal, u"&amp;",
     u"&#38;&#97;&#109;&#112;&#59;"},
};

// Each row gets its own new engine, so tag or link state left open by one row never reaches the
// next.
class ConversionExample : public testing::TestWithParam<Example> {};

TEST_P(ConversionExample, GivesTheExactText) {
    const Example& example = GetParam();
    TessaronCore engine = MakeEngine(example.setup);
    const std::u16string result = engine.ConvertStrings(example.input);
    EXPECT_EQ(Utf8(result), Utf8(example.expected)) << example.what;
}

// ValuesIn makes one test instance for each row of kExamples.
INSTANTIATE_TEST_SUITE_P(Engine, ConversionExample, testing::ValuesIn(kExamples));

// A reference passed through can be longer than any code form; the output
// must make room for it wherever it falls.
TEST(Conversion, LongReferencesPassWhereverTheyFall) {
    constexpr std::u16string_view kLong = u"&CounterClockwiseContourIntegral;";
    // Type 3 returns a script, so its written text is parsed and joined before it is compared.
    for (int type : {0, 2, 3}) {
        // Each leading '@' becomes the five units "&#64;", so 80 steps move the four long
        // references through many different output offsets.
        for (std::size_t before = 0; before < 80; ++before) {
            // notConvertHTMLTag is needed so that the references count as markup and pass whole
            // rather than being coded.
            TessaronCore engine = MakeEngine({.encodeType = type, .notConvertHTMLTag = true});
            std::u16string text(before, u'@');
            for (int i = 0; i < 4; ++i) text += kLong;
            std::u16string expected;
            for (std::size_t i = 0; i < before; ++i) expected += u"&#64;";
            for (int i = 0; i < 4; ++i) expected += kLong;
            const std::u16string result = engine.ConvertStrings(text);
            EXPECT_EQ(Utf8(type > 2 ? ParseScriptResult(result).Joined() : result), Utf8(expected))
                << type << " " << before;
        }
    }
}

// The second argument is given but not written: empty text gives an empty result in these types.
TEST(Conversion, EmptyTextGivesEmptyResultInTypesZeroToTwo) {
    for (int type = 0; type <= 2; ++type) {
        TessaronCore engine = MakeEngine({.encodeType = type});
        EXPECT_EQ(engine.ConvertStrings(u"", u"fallback"), u"") << type;
    }
}

// Built without a random source. The defaults are type 0, decimal form and two-byte conversion on,
// with every other option off, and the last line shows that they give decimal references.
TEST(Conversion, NewEngineHasTheDocumentedDefaults) {
    TessaronCore engine;
    EXPECT_EQ(engine.EncodeType(), 0);
    EXPECT_EQ(engine.UseHexCode(), 0);
    EXPECT_FALSE(engine.OnlyConvertHTMLTagElements());
    EXPECT_FALSE(engine.NotConvertHTMLTag());
    EXPECT_TRUE(engine.ConvertTwoByte());
    EXPECT_FALSE(engine.ConvertINQuotes());
    EXPECT_FALSE(engine.InsertBRTag());
    EXPECT_EQ(engine.ConvertStrings(u"a@b"), u"&#97;&#64;&#98;");
}

}  // namespace
}  // namespace glyphveil::test
