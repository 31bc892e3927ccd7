// SPDX-License-Identifier: MIT
// The window's options as the engine sees them.
#include <gtest/gtest.h>

#include "engine/random_source.h"
#include "mainwindow/main_conversion.h"

namespace glyphveil {
namespace {

// Designated initialisers let each case name only the options it changes. The first case shows the
// defaults: decimal output with everything converted.
struct OptionCase {
    const char* what;
    MainConversionOptions options;
    const char16_t* source;
    const char16_t* expected;
};

// The same letter comes out in several forms, for example "a" as &#97; in decimal and &#x61; in
// hexadecimal, because 0x61 is 97.
const OptionCase kCases[] = {
    {"decimal, everything converted", {}, u"<b>a", u"&#60;&#98;&#62;&#97;"},
    {"hexadecimal list entry", {.useHexCode = 2}, u"a@", u"&#x61;&#x40;"},
    {"named entities list entry", {.encodeType = 1}, u"<&", u"&lt;&amp;"},
    {"Check(0) keeps tags readable", {.noConvertHtmlTag = true}, u"<b>a</b>", u"<b>&#97;</b>"},
    {"Check(1) codes the quoted link value",
     {.noConvertHtmlTag = true, .convertInQuotes = true},
     u"<a href=\"x\">",
     u"<a href=\"&#120;\">"},
    {"Check(2) writes <br /> at line breaks",
     {.insertBrTag = true},
     u"a\r\nb",
     u"&#97;\r\n<br />&#98;"},
    {"Check(3) ticked codes kana", {}, u"\u3042", u"&#12354;"},
    {"Check(3) clear keeps kana", {.convertTwoByte = false}, u"\u3042", u"\u3042"},
};

// Each case converts with empty no-script text, and its label is streamed on failure.
TEST(MainConversionTest, EachControlSetsItsEngineOption) {
    for (const OptionCase& c : kCases) {
        EXPECT_EQ(ConvertMainText(c.options, QString::fromUtf16(c.source), QString()),
                  QString::fromUtf16(c.expected))
            << c.what;
    }
}

TEST(MainConversionTest, EveryConversionStartsWithAFreshEngine) {
    // An unclosed tag would leave the next text "inside a tag" on a shared
    // engine, and so unconverted.
    const MainConversionOptions tags{.noConvertHtmlTag = true};
    // The result is discarded, because only the engine state that an open "<b" could leave behind
    // matters here.
    ConvertMainText(tags, QStringLiteral("<b"), QString());
    EXPECT_EQ(ConvertMainText(tags, QStringLiteral("x"), QString()), QStringLiteral("&#120;"));
}

TEST(MainConversionTest, NoScriptTextReachesTheScriptTypesOnly) {
    const QString noScript = QStringLiteral("Please enable JavaScript");
    // Output type 3 wraps non-empty no-script text in a noscript element. Empty text adds no
    // element, and type 2 ignores the text entirely.
    const QString script = ConvertMainText({.encodeType = 3}, QStringLiteral("a@b"), noScript);
    EXPECT_TRUE(script.contains(QStringLiteral("<noscript>"))) << script.toStdString();
    EXPECT_TRUE(script.contains(noScript));
    EXPECT_FALSE(ConvertMainText({.encodeType = 3}, QStringLiteral("a@b"), QString())
                     .contains(QStringLiteral("<noscript>")));
    EXPECT_FALSE(ConvertMainText({.encodeType = 2}, QStringLiteral("a@b"), noScript)
                     .contains(QStringLiteral("noscript")));
}

TEST(MainConversionTest, InjectedRandomSourceMakesMixedOutputReproducible) {
    // Each call to the maker gives a new source seeded with 42. Both conversions therefore draw
    // the same sequence, so the mixed output must match exactly.
    const RandomSourceMaker seeded = [] { return std::make_shared<RandomSource>(42); };
    const MainConversionOptions mixed{.encodeType = 2, .useHexCode = 3};
    const QString text = QStringLiteral("someone@example.jp");
    EXPECT_EQ(ConvertMainText(mixed, text, QString(), seeded),
              ConvertMainText(mixed, text, QString(), seeded));
}

}  // namespace
}  // namespace glyphveil
