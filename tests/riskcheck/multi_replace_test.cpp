// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "riskcheck/replace/multi_replace.h"
#include "riskcheck/replace/replace_text.h"

namespace glyphveil {
namespace {

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// What the rules mean: one whole-text ReplaceText per rule, in order.
std::u16string ByReplaceText(std::u16string text, const std::vector<ReplacementRule>& rules) {
    const cReplaceText replacer;
    for (const auto& rule : rules)
        text = replacer.ReplaceText(text, rule.pattern, rule.ReplacementFor(0));
    return text;
}

// Random pages and rule lists over a tiny alphabet, so that occurrences
// overlap, touch, contain each other and repeat all the time.
class RuleFuzzer {
public:
    explicit RuleFuzzer(std::uint32_t seed) : rng_(seed) {}

    std::u16string Page() {
        std::u16string page;
        const int words = Pick(0, 30);
        for (int w = 0; w < words; ++w) {
            page += Word(0, 4);
            if (Pick(0, 3) > 0) page += u'@';
            page += Word(0, 4);
            page += Pick(0, 2) == 0 ? u"" : Pick(0, 1) ? u" " : u"\"";
        }
        return page;
    }

    std::vector<ReplacementRule> Rules(const std::u16string& page, int classes) {
        std::vector<ReplacementRule> rules;
        const int count = Pick(0, 14);
        for (int i = 0; i < count; ++i) {
            ReplacementRule rule;
            const int kind = Pick(0, 9);
            if (kind <= 4 && page.size() >= 3) {
                // A stretch of the page around an at sign (found for sure at first).
                const std::size_t at = page.find(
                    u'@', static_cast<std::size_t>(Pick(0, static_cast<int>(page.size()) - 1)));
                if (at != std::u16string::npos) {
                    const std::size_t begin =
                        at - std::min<std::size_t>(at, static_cast<std::size_t>(Pick(0, 4)));
                    rule.pattern =
                        page.substr(begin, (at - begin) + 1 + static_cast<std::size_t>(Pick(0, 4)));
                } else {
                    rule.pattern = Word(1, 3) + u"@" + Word(0, 2);
                }
            } else if (kind == 5 && !rules.empty()) {
                rule = rules[static_cast<std::size_t>(
                    Pick(0, static_cast<int>(rules.size()) - 1))];  // duplicate
                rules.push_back(rule);
                continue;
            } else if (kind == 6) {
                rule.pattern = Word(1, 3);  // hand-added item without an at sign
            } else if (kind == 7) {
                rule.pattern = Word(0, 2) + u"@" + Word(0, 2) + u"@" + Word(0, 1);  // two at signs
            } else {
                rule.pattern = Word(0, 3) + u"@" + Word(0, 3);
            }
            for (int c = 0; c < classes; ++c)
                rule.replacements.push_back(Replacement(rule.pattern));
            rules.push_back(std::move(rule));
        }
        return rules;
    }

    std::vector<std::uint8_t> Classes(std::size_t size, int classes) {
        std::vector<std::uint8_t> out(size);
        std::uint8_t cls = 0;
        for (auto& c : out) {
            if (Pick(0, 5) == 0) cls = static_cast<std::uint8_t>(Pick(0, classes - 1));
            c = cls;
        }
        return out;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::u16string Word(int lo, int hi) {
        static constexpr char16_t kLetters[] = u"aab.x";
        std::u16string w;
        for (int i = Pick(lo, hi); i > 0; --i) w += kLetters[Pick(0, 4)];
        return w;
    }
    std::u16string Replacement(const std::u16string& pattern) {
        switch (Pick(0, 7)) {
            case 0:
                return u"";  // delete
            case 1:
                return Word(0, 1);  // shorter
            case 2:
                return Word(0, 2) + u"@" + Word(0, 2);  // writes an at sign
            case 3:
                return pattern + u"!";  // holds its own pattern
            case 4:
                return Word(1, 2);  // feeds later patterns
            default: {
                std::u16string r;
                for (char16_t c : pattern)
                    r += c == u'@' ? std::u16string(u"&#64;") : std::u16string(1, c);
                return r + Word(0, 2);
            }
        }
    }
    std::mt19937 rng_;
};

TEST(ReplaceAllInOrder, EqualsSequentialReplaceTextOnRandomCases) {
    for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
        RuleFuzzer fuzz(seed);
        const std::u16string page = fuzz.Page();
        const auto rules = fuzz.Rules(page, 1);
        const std::u16string expected = ByReplaceText(page, rules);
        ASSERT_EQ(Narrow(ReplaceAllInOrder(page, rules)), Narrow(expected)) << "seed " << seed;
        ASSERT_EQ(Narrow(ReplaceSequentially(page, rules)), Narrow(expected)) << "seed " << seed;

        // The same rules as a sequence with repeats.
        if (rules.empty()) continue;
        std::vector<std::uint32_t> sequence;
        std::vector<ReplacementRule> expanded;
        std::mt19937 pick(seed);
        for (std::size_t i = 0; i < rules.size() * 2; ++i) {
            sequence.push_back(static_cast<std::uint32_t>(pick() % rules.size()));
            expanded.push_back(rules[sequence.back()]);
        }
        ASSERT_EQ(Narrow(ReplaceAllInOrder(page, rules, sequence)),
                  Narrow(ByReplaceText(page, expanded)))
            << "seed " << seed;
    }
}

TEST(ReplaceAllInOrder, EqualsSequentialPassesWithContextClasses) {
    for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
        RuleFuzzer fuzz(seed);
        const std::u16string page = fuzz.Page();
        const auto rules = fuzz.Rules(page, 3);
        const auto classes = fuzz.Classes(page.size(), 3);
        ASSERT_EQ(Narrow(ReplaceAllInOrder(page, rules, classes)),
                  Narrow(ReplaceSequentially(page, rules, classes)))
            << "seed " << seed;
    }
}

// The rules of the list that ReplaceAnchoredInPieces takes: one '@' in the
// pattern, none in any replacement.
std::vector<ReplacementRule> AnchoredOnly(const std::vector<ReplacementRule>& rules) {
    std::vector<ReplacementRule> out;
    for (const ReplacementRule& rule : rules) {
        const bool oneAtSign = std::count(rule.pattern.begin(), rule.pattern.end(), u'@') == 1;
        const bool writesAtSign =
            std::any_of(rule.replacements.begin(), rule.replacements.end(),
                        [](const auto& r) { return r.find(u'@') != std::u16string::npos; });
        if (oneAtSign && !writesAtSign) out.push_back(rule);
    }
    return out;
}

// The pieces joined; also checks that each is short enough to be encoded
// without holding a long text twice.
std::u16string InPieces(std::u16string_view text, const std::vector<ReplacementRule>& rules,
                        std::span<const std::uint32_t> sequence,
                        std::span<const std::uint8_t> atSignClasses) {
    std::u16string joined;
    const bool ok = ReplaceAnchoredInPieces(text, rules, sequence, atSignClasses,
                                            [&](std::u16string_view piece) {
                                                EXPECT_FALSE(piece.empty());
                                                EXPECT_LE(piece.size(), std::size_t{1} << 15);
                                                joined += piece;
                                                return true;
                                            });
    EXPECT_TRUE(ok);
    return joined;
}

// The classes of the at signs of a text, in order, from one class per unit.
std::vector<std::uint8_t> AtSignClasses(std::u16string_view text,
                                        const std::vector<std::uint8_t>& unitClasses) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'@') out.push_back(unitClasses[i]);
    return out;
}

// Given the classes of its at signs only, the piecewise form writes what the
// plain passes write with one class per unit.
TEST(ReplaceAnchoredInPieces, EqualsSequentialPassesOnRandomCases) {
    for (std::uint32_t seed = 1; seed <= 20000; ++seed) {
        RuleFuzzer fuzz(seed);
        const std::u16string page = fuzz.Page();
        const auto rules = AnchoredOnly(fuzz.Rules(page, 3));
        const auto classes = fuzz.Classes(page.size(), 3);
        std::vector<std::uint32_t> sequence;
        std::mt19937 pick(seed);
        for (std::size_t i = 0; i < rules.size() * 2; ++i)
            sequence.push_back(static_cast<std::uint32_t>(pick() % rules.size()));
        std::vector<ReplacementRule> expanded;
        for (std::uint32_t rule : sequence) expanded.push_back(rules[rule]);
        ASSERT_TRUE(AllStepsAnchored(rules, sequence));
        ASSERT_EQ(Narrow(InPieces(page, rules, sequence, AtSignClasses(page, classes))),
                  Narrow(ReplaceSequentially(page, expanded, classes)))
            << "seed " << seed;
    }
}

TEST(ReplaceAnchoredInPieces, LongTextsComeInBoundedPiecesAndAStopIsHonoured) {
    // Long stretches of text on either side of the occurrences.
    const std::u16string filler(100000, u'x');
    const std::u16string page = filler + u" a@b " + filler + u" a@b" + filler;
    const std::vector<ReplacementRule> rules = {{u"a@b", {u"T", u"S"}}};
    const std::vector<std::uint32_t> sequence = {0};
    const std::vector<std::uint8_t> classes = {0, 1};
    EXPECT_EQ(InPieces(page, rules, sequence, classes), filler + u" T " + filler + u" S" + filler);
    EXPECT_EQ(InPieces(filler, rules, sequence, {}), filler);  // no at sign at all

    int calls = 0;
    EXPECT_FALSE(ReplaceAnchoredInPieces(page, rules, sequence, classes,
                                         [&](std::u16string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST(AllStepsAnchored, TellsWhichSequencesTakeThePiecewiseForm) {
    const std::vector<ReplacementRule> rules = {{u"a@b", {u"x", u"y"}},
                                                {u"ab", {u"x"}},
                                                {u"a@b@c", {u"x"}},
                                                {u"c@d", {u"x@y"}},
                                                {u"e@f", {}}};
    const std::vector<std::uint32_t> anchored = {0, 4, 0};
    EXPECT_TRUE(AllStepsAnchored(rules, anchored));
    for (std::uint32_t other : {1u, 2u, 3u}) {
        const std::vector<std::uint32_t> sequence = {0, other};
        EXPECT_FALSE(AllStepsAnchored(rules, sequence)) << other;
    }
}

// Hand-picked shapes that the random cases hit only by chance.
TEST(ReplaceAllInOrder, HandPickedShapes) {
    struct Case {
        std::u16string page;
        std::vector<ReplacementRule> rules;
    };
    const std::vector<Case> cases = {
        // Two occurrences of one rule sharing a unit: only the left one is replaced.
        {u"a@a@a", {{u"a@a", {u"X"}}, {u"a@a", {u"Y"}}}},
        // Adjacent occurrences.
        {u"a@aa@a", {{u"a@a", {u"X"}}}},
        // An item contained in a later one, and the reverse order.
        {u"x a@b. a@b", {{u"a@b", {u"1"}}, {u"a@b.", {u"2"}}}},
        {u"x a@b. a@b", {{u"a@b.", {u"2"}}, {u"a@b", {u"1"}}}},
        // A replacement that completes a later pattern across its edge.
        {u"b@c@d", {{u"b@c", {u"b&#64;c"}}, {u"c@d", {u"Z"}}}},
        // A shorter replacement (the deletion of a long link) next to another address.
        {u"href=\"mailto:long.name@example.com\"long.name@example.com",
         {{u"href=\"mailto:long.name@example.com\"", {u"<del>"}},
          {u"long.name@example.com", {u"P"}}}},
        // Link, attribute and plain forms of one item, with duplicates.
        {u"<a href=\"mailto:a@b\">a@b</a><input value=\"a@b\">",
         {{u"href=\"mailto:a@b\"", {u"L"}},
          {u"=\"a@b\"", {u"=\"A\""}},
          {u"a@b", {u"P"}},
          {u"href=\"mailto:a@b\"", {u"L2"}},
          {u"=\"a@b\"", {u"A2"}},
          {u"a@b", {u"P2"}}}},
        // A replacement that completes a later pattern at the next at sign.
        {u"x@y@d", {{u"x@y", {u"c"}}, {u"c@d", {u"Z"}}}},
        {u"a@a@a", {{u"a@a", {u"a"}}, {u"a@a", {u"Y"}}}},
        // A rule without an at sign between anchored ones, and one that writes an at sign.
        {u"a@b c d@e", {{u"a@b", {u"q"}}, {u"c", {u"x@y"}}, {u"x@y", {u"R"}}, {u"d@e", {u"S"}}}},
        // Empty pattern, empty replacement list.
        {u"a@b", {{u"", {u"X"}}, {u"a@b", {}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(ReplaceAllInOrder(c.page, c.rules)),
                  Narrow(ByReplaceText(c.page, c.rules)))
            << Narrow(c.page);
}

TEST(ReplaceAllInOrder, PicksReplacementByTheAnchorsContext) {
    const std::u16string page = u"a@b|a@b|ab";
    std::vector<std::uint8_t> classes(page.size(), 0);
    classes[5] = 1;  // the second at sign
    classes[8] = 2;  // the 'a' of "ab"
    const std::vector<ReplacementRule> rules = {{u"a@b", {u"T", u"S"}},
                                                {u"ab", {u"0", u"1", u"2"}}};
    EXPECT_EQ(ReplaceAllInOrder(page, rules, classes), u"T|S|2");
}

}  // namespace
}  // namespace glyphveil
