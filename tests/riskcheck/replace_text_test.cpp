// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QString>
#include <random>

#include "riskcheck/replace/replace_text.h"

namespace glyphveil {
namespace {

struct ReplaceCase {
    std::u16string org, find, with, result;
};

TEST(ReplaceText, ReplacesLeftToRightWithoutOverlap) {
    const ReplaceCase cases[] = {
        {u"abc", u"", u"X", u"abc"},  // nothing to find
        {u"", u"a", u"X", u""},
        {u"ab", u"abc", u"X", u"ab"},  // longer than the text
        {u"xab", u"ab", u"X", u"xX"},  // at the very end
        {u"aaa", u"aa", u"X", u"Xa"},  // overlapping occurrences
        {u"aaaa", u"aa", u"X", u"XX"},
        {u"AB ab", u"ab", u"X", u"AB X"},      // case counts
        {u"aba", u"a", u"aa", u"aabaa"},       // the replacement is not searched again
        {u"a-b-c", u"-", u"", u"abc"},         // empty replacement deletes
        {u"\uFF41a", u"a", u"X", u"\uFF41X"},  // full-width differs from half-width
        {u"aabaabaaab", u"aab", u"_", u"__a_"},
        {u"abababc", u"ababc", u"X", u"abX"},  // restart inside a partial match
        {u"a@b a@b.c", u"a@b", u"&#64;", u"&#64; &#64;.c"},
    };
    const cReplaceText replacer;
    for (const auto& c : cases)
        EXPECT_EQ(replacer.ReplaceText(c.org, c.find, c.with), c.result)
            << std::string(c.org.begin(), c.org.end()) << " / "
            << std::string(c.find.begin(), c.find.end());
}

// Long runs of near-matches must not slow the scan down (and must still be exact).
TEST(ReplaceText, NearMatchesAreHandledExactly) {
    const std::u16string org = std::u16string(1000, u'a') + u"b";
    const std::u16string find = std::u16string(500, u'a') + u"b";
    EXPECT_EQ(cReplaceText().ReplaceText(org, find, u"X"), std::u16string(500, u'a') + u"X");
}

// The scan as the routine is described: find the first unit, compare, copy one
// unit on a mismatch. The fast scan must agree with it everywhere.
std::u16string DescribedReplace(std::u16string_view org, std::u16string_view find,
                                std::u16string_view with) {
    if (find.empty()) return std::u16string(org);
    std::u16string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t next = org.find(find[0], pos);
        if (next == std::u16string_view::npos) break;
        out.append(org.substr(pos, next - pos));
        if (org.substr(next, find.size()) == find) {
            out.append(with);
            pos = next + find.size();
        } else {
            out += org[next];
            pos = next + 1;
        }
    }
    out.append(org.substr(pos));
    return out;
}

TEST(ReplaceText, AgreesWithTheDescribedScanOnRandomTexts) {
    std::mt19937 rng(7);
    auto word = [&](int maxLength) {
        std::u16string w;
        for (int i = std::uniform_int_distribution<int>(0, maxLength)(rng); i > 0; --i)
            w += static_cast<char16_t>(u'a' + std::uniform_int_distribution<int>(0, 2)(rng));
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::u16string org = word(40), find = word(5), with = word(3);
        ASSERT_EQ(cReplaceText().ReplaceText(org, find, with), DescribedReplace(org, find, with));
    }
}

TEST(ReplaceText, QStringForm) {
    EXPECT_EQ(cReplaceText().ReplaceText(QStringLiteral("a\u3042a"), QStringLiteral("a"),
                                         QStringLiteral("bb")),
              QStringLiteral("bb\u3042bb"));
}

}  // namespace
}  // namespace glyphveil
