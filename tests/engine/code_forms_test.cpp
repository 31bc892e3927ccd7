// SPDX-License-Identifier: MIT
// The written forms: named table, numeric and percent forms, and the
// characters that never get a reference.
#include "engine/code_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

// A CodeForm carries a pointer and a length, not a terminated string, so the text is copied out by
// its length.
std::u16string FormText(const CodeForm& form) { return std::u16string(form.text, form.length); }

// Every UTF-16 code unit is tried. Names belong only to ", &, <, > and 160 to 255, which makes 4 +
// 96 = 100 entries.
TEST(NamedTable, HasExactlyTheHundredHtml4Entries) {
    int count = 0;
    for (unsigned code = 0; code < 0x10000; ++code) {
        const bool named = EntityName(static_cast<char16_t>(code)) != nullptr;
        const bool expected =
            code == 34 || code == 38 || code == 60 || code == 62 || (code >= 160 && code <= 255);
        EXPECT_EQ(named, expected) << code;
        count += named ? 1 : 0;
    }
    EXPECT_EQ(count, 100);
}

// Letter case distinguishes the capital and small forms, for example Agrave at 192 against agrave
// at 224, and ETH at 208 against eth at 240.
TEST(NamedTable, SpotChecksOfNamesAndLetterCase) {
    const std::pair<char16_t, const char*> kNames[] = {
        {34, "quot"},    {38, "amp"},     {60, "lt"},      {62, "gt"},      {160, "nbsp"},
        {161, "iexcl"},  {162, "cent"},   {173, "shy"},    {177, "plusmn"}, {183, "middot"},
        {190, "frac34"}, {191, "iquest"}, {192, "Agrave"}, {198, "AElig"},  {208, "ETH"},
        {215, "times"},  {222, "THORN"},  {223, "szlig"},  {224, "agrave"}, {230, "aelig"},
        {240, "eth"},    {247, "divide"}, {254, "thorn"},  {255, "yuml"},
    };
    for (const auto& [code, name] : kNames) EXPECT_STREQ(EntityName(code), name) << int(code);
}

// Going up to 255 is enough, since the test above leaves no name beyond it. Each name is wrapped
// as in 38, "amp", giving "&amp;".
TEST(NamedTable, TypeOneWritesEveryNameWithAmpersandAndSemicolon) {
    TessaronCore engine = MakeEngine({.encodeType = 1});
    for (char16_t code = 0; code < 256; ++code) {
        const char* name = EntityName(code);
        if (name == nullptr) continue;
        std::u16string expected = u"&";
        for (const char* p = name; *p; ++p) expected += static_cast<char16_t>(*p);
        expected += u";";
        EXPECT_EQ(engine.ConvertStrings(std::u16string(1, code)), expected) << name;
    }
}

// Numeric forms have at least two digits, so 0 gives "&#00;" and 10 gives "&#x0A;". Hex digits are
// upper case. Percent forms are always two upper-case hex digits: 64 gives "%40".
TEST(CodeForms, NumericAndPercentFormsArePaddedAndUpperCase) {
    const CodeFormTables& forms = CodeForms();
    const struct {
        char16_t code;
        std::u16string_view decimal, hex;
    } kCases[] = {
        {0, u"&#00;", u"&#x00;"},          {9, u"&#09;", u"&#x09;"},
        {10, u"&#10;", u"&#x0A;"},         {15, u"&#15;", u"&#x0F;"},
        {64, u"&#64;", u"&#x40;"},         {255, u"&#255;", u"&#xFF;"},
        {12354, u"&#12354;", u"&#x3042;"}, {0x7FFF, u"&#32767;", u"&#x7FFF;"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(FormText(forms.decimal[c.code]), c.decimal);
        EXPECT_EQ(FormText(forms.hex[c.code]), c.hex);
    }
    EXPECT_EQ(FormText(forms.percent[64]), u"%40");
    EXPECT_EQ(FormText(forms.percent[10]), u"%0A");
    EXPECT_EQ(FormText(forms.percent[120]), u"%78");
}

// Browsers read "&#128;".."&#159;" as Windows-1252 glyphs (the euro sign...)
// and "&#0;" as U+FFFD, so these characters are left as they are, in every
// type and form, percent codes included.
TEST(CodeForms, NoReferenceForNulAndTheC1Range) {
    // NUL is added with std::u16string(1, ...) because building from a u"" literal would stop at
    // the first NUL.
    const std::u16string text = std::u16string(1, u'\0') + u"\u0080\u0085\u009F";
    // Every type from 0 to 5 and every UseHexCode from 0 to 3 is tried with five seeds. With tags
    // kept and link values coded, the characters appear both inside an href value and in the body
    // text.
    for (int type = 0; type <= 5; ++type) {
        for (int hex = 0; hex <= 3; ++hex) {
            for (std::uint64_t seed = 1; seed <= 5; ++seed) {
                TessaronCore engine = MakeEngine({.encodeType = type,
                                                  .useHexCode = hex,
                                                  .notConvertHTMLTag = true,
                                                  .convertINQuotes = true},
                                                 seed);
                const std::u16string input = u"<a href=\"" + text + u"\">" + text;
                const std::u16string result = engine.ConvertStrings(input);
                // Types above 2 return a script, so the text it writes is parsed back out and
                // joined before it is compared.
                const std::u16string written =
                    type <= 2 ? result : ParseScriptResult(result).Joined();
                EXPECT_EQ(Utf8(written), Utf8(input)) << "type " << type << " hex " << hex;
            }
        }
    }
    // Its neighbours still get references.
    TessaronCore engine = MakeEngine({});
    // U+0001 is padded to two digits, "&#01;".
    EXPECT_EQ(engine.ConvertStrings(u"\u0001\u007F\u00A0"), u"&#01;&#127;&#160;");
}

}  // namespace
}  // namespace glyphveil::test
