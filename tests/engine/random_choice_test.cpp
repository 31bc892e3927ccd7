// SPDX-License-Identifier: MIT
// The random choices, checked as frequencies over many draws (fixed seeds).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/random_source.h"
#include "engine_test_support.h"

namespace glyphveil::test {
namespace {

constexpr int kDraws = 6000;

// How often each result of converting `input` came out, as fractions.
std::map<std::u16string, double> Frequencies(const EngineSetup& setup, std::u16string_view prefix,
                                             std::u16string_view input) {
    std::map<std::u16string, int> counts;
    TessaronCore engine = MakeEngine(setup, 7);
    for (int i = 0; i < kDraws; ++i) {
        // The prefix (if any) opens a link value that stays open.
        if (i == 0 && !prefix.empty()) engine.ConvertStrings(prefix);
        ++counts[engine.ConvertStrings(input)];
    }
    std::map<std::u16string, double> fractions;
    for (const auto& [text, count] : counts) fractions[text] = static_cast<double>(count) / kDraws;
    return fractions;
}

void ExpectFrequencies(const std::map<std::u16string, double>& actual,
                       const std::map<std::u16string, double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [text, fraction] : expected) {
        ASSERT_TRUE(actual.count(text)) << Utf8(text);
        EXPECT_NEAR(actual.at(text), fraction, 0.03) << Utf8(text);
    }
}

TEST(RandomChoice, MixedTypeWritesANamedCharacterInThreeFormsEquallyOften) {
    ExpectFrequencies(Frequencies({.encodeType = 2}, {}, u"\u00e9"),
                      {{u"\u00e9", 1.0 / 3}, {u"&#233;", 1.0 / 3}, {u"&eacute;", 1.0 / 3}});
}

// A plain '<' would start a tag and a plain '&' could join what follows into
// a reference, so their "unchanged" third is the numeric form: in text, in a
// link value inside a tag, and in the script type 4.
TEST(RandomChoice, MixedTypeNeverLeavesLessThanOrAmpersandPlain) {
    const EngineSetup links{.encodeType = 2, .notConvertHTMLTag = true, .convertINQuotes = true};
    for (const auto& [setup, prefix] :
         {std::pair{EngineSetup{.encodeType = 2}, u""}, std::pair{links, u"<a href=\""}}) {
        ExpectFrequencies(Frequencies(setup, prefix, u"&"),
                          {{u"&#38;", 2.0 / 3}, {u"&amp;", 1.0 / 3}});
    }
    ExpectFrequencies(Frequencies({.encodeType = 2}, {}, u"<"),
                      {{u"&#60;", 2.0 / 3}, {u"&lt;", 1.0 / 3}});
    // The numeric form of the first third draws its own form like the second.
    ExpectFrequencies(Frequencies({.encodeType = 2, .useHexCode = 3}, {}, u"<"),
                      {{u"&#60;", 4.0 / 9}, {u"&#x3C;", 2.0 / 9}, {u"&lt;", 1.0 / 3}});
    std::map<std::u16string, int> written;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        TessaronCore engine = MakeEngine({.encodeType = 4}, seed);
        ++written[ParseScriptResult(engine.ConvertStrings(u"<")).Joined()];
    }
    EXPECT_EQ(written.size(), 2u);
    EXPECT_GT(written[u"&#60;"], 0);
    EXPECT_GT(written[u"&lt;"], 0);
}

TEST(RandomChoice, MixedTypeLeavesOtherCharactersPlainOneTimeInThree) {
    ExpectFrequencies(Frequencies({.encodeType = 2}, {}, u"a"),
                      {{u"a", 1.0 / 3}, {u"&#97;", 2.0 / 3}});
    ExpectFrequencies(Frequencies({.encodeType = 2, .useHexCode = 2}, {}, u"a"),
                      {{u"a", 1.0 / 3}, {u"&#x61;", 2.0 / 3}});
}

TEST(RandomChoice, AtSignIsNeverPlainInTheMixedType) {
    ExpectFrequencies(Frequencies({.encodeType = 2}, {}, u"@"), {{u"&#64;", 1.0}});
}

TEST(RandomChoice, RandomFormIsDecimalTwiceAsOftenOutsideALink) {
    // Forms 0 and 1 both give decimal outside a link value.
    ExpectFrequencies(Frequencies({.useHexCode = 3}, {}, u"a"),
                      {{u"&#97;", 2.0 / 3}, {u"&#x61;", 1.0 / 3}});
}

TEST(RandomChoice, MixedTypeWithRandomForms) {
    // Plain 1/3; otherwise a numeric form whose own form draw is decimal 2/3.
    ExpectFrequencies(Frequencies({.encodeType = 2, .useHexCode = 3}, {}, u"a"),
                      {{u"a", 1.0 / 3}, {u"&#97;", 4.0 / 9}, {u"&#x61;", 2.0 / 9}});
}

TEST(RandomChoice, PercentCodeHalfTheTimeInsideALinkValue) {
    const EngineSetup links{.useHexCode = 1, .notConvertHTMLTag = true, .convertINQuotes = true};
    ExpectFrequencies(Frequencies(links, u"<a href=\"mailto:", u"x"),
                      {{u"%78", 0.5}, {u"&#120;", 0.5}});
    // With random forms: decimal 1/3 + percent coin lost 1/6, hex 1/3, percent 1/6.
    EngineSetup random = links;
    random.useHexCode = 3;
    ExpectFrequencies(Frequencies(random, u"<a href=\"mailto:", u"x"),
                      {{u"&#120;", 0.5}, {u"&#x78;", 1.0 / 3}, {u"%78", 1.0 / 6}});
}

TEST(RandomSource, FixedSeedRepeatsAndDiffersBetweenSeeds) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.NextUniform();
        EXPECT_EQ(x, b.NextUniform());
        differs = differs || x != c.NextUniform();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, ClockNeverTouchesAFixedSeed) {
    RandomSource a(5), b(5);
    a.ReseedFromClock();
    a.MixClock();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Draw(1000), b.Draw(1000));
    EXPECT_TRUE(a.IsFixed());
}

TEST(RandomSource, ClockSeededSourcesDiffer) {
    RandomSource a, b;
    EXPECT_FALSE(a.IsFixed());
    bool differs = false;
    for (int i = 0; i < 8; ++i) differs = differs || a.NextUniform() != b.NextUniform();
    EXPECT_TRUE(differs);
}

TEST(RandomSource, DrawsCoverTheRangeUniformly) {
    RandomSource random(9);
    int counts[10] = {};
    for (int i = 0; i < 50000; ++i) {
        const std::uint32_t k = random.Draw(10);
        ASSERT_LT(k, 10u);
        ++counts[k];
    }
    for (int count : counts) EXPECT_NEAR(count, 5000, 300);
    EXPECT_EQ(random.Draw(0), 0u);
    EXPECT_EQ(random.Draw(1), 0u);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(random.Draw(0xFFFFFFFFu), 0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        const double u = random.NextUniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace glyphveil::test
