// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "riskcheck/fix/address_fix.h"
#include "riskcheck/replace/multi_replace.h"
#include "riskcheck/fix/risk_fix.h"
#include "riskcheck/detect/search_ma.h"
#include "tests/riskcheck/page_reading.h"

namespace glyphveil {
namespace {

using test::Narrow;

// A form nobody could read a pattern in ('<' is in none), naming what made it.
std::u16string FormName(std::uint32_t id, int pass, std::uint8_t context) {
    const std::string name =
        "<" + std::to_string(id) + "." + std::to_string(pass) + "." + std::to_string(context) + ">";
    return std::u16string(name.begin(), name.end());
}

// What the items mean: for each item in list order, its link, attribute and
// plain pass, each a whole-text pass on what the earlier ones left, taking the
// form of the context of the occurrence's at sign; an at sign left alone is
// hidden from every pass.
std::u16string ByPasses(std::u16string_view page, const std::vector<std::u16string_view>& items,
                        const std::vector<std::uint8_t>& atSignClasses) {
    std::u16string hidden(page);
    std::vector<std::uint8_t> unitClasses(page.size(), 0);
    for (std::size_t i = 0, k = 0; i < hidden.size(); ++i) {
        if (hidden[i] != u'@') continue;
        const std::uint8_t cls = atSignClasses[k++];
        if (cls == kLeftAlone) hidden[i] = u'\uE000';
        unitClasses[i] = cls;
    }
    std::map<std::u16string_view, std::uint32_t> ids;
    std::vector<ReplacementRule> rules;
    for (std::u16string_view item : items) {
        const std::uint32_t id =
            ids.try_emplace(item, static_cast<std::uint32_t>(ids.size())).first->second;
        const std::u16string address(item);
        const std::u16string patterns[] = {u"href=\"mailto:" + address + u"\"",
                                           u"=\"" + address + u"\"", address};
        for (int pass = 0; pass < 3; ++pass) {
            ReplacementRule rule{patterns[pass], {}};
            for (std::uint8_t cls = 0; cls < kLeftAlone; ++cls)
                rule.replacements.push_back(FormName(id, pass, cls));
            rules.push_back(std::move(rule));
        }
    }
    std::u16string fixed = ReplaceSequentially(hidden, rules, unitClasses);
    std::replace(fixed.begin(), fixed.end(), u'\uE000', u'@');
    return fixed;
}

std::u16string ByAddressFix(std::u16string_view page, const std::vector<std::u16string_view>& items,
                            const std::vector<std::uint8_t>& atSignClasses) {
    std::u16string form, out;
    EXPECT_TRUE(ReplaceAddressesInPieces(
        page, items, atSignClasses,
        [&](std::uint32_t id, std::u16string_view, int pass,
            std::uint8_t context) -> std::u16string_view {
            form = FormName(id, pass, context);
            return form;
        },
        [&](std::u16string_view piece) {
            out += piece;
            return true;
        }));
    return out;
}

// Random pages over a tiny alphabet, so that addresses run into each other,
// share units, stand in quotes and links and repeat all the time; the items
// are the page's own addresses, one per occurrence, and a few made up.
TEST(ReplaceAddressesInPieces, FindsWhatThePassesFind) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::u16string_view bits[] = {
        u"a", u"b", u"a.", u"@", u"@", u"@", u"\"", u"=\"", u"href=\"mailto:", u" ", u"x"};
    auto word = [&](int most) {
        std::u16string w;
        for (int n = pick(0, most); n > 0; --n) w += static_cast<char16_t>(u'a' + pick(0, 1));
        return w;
    };
    for (int round = 0; round < 3000; ++round) {
        std::u16string page;
        for (int n = pick(0, 24); n > 0; --n) page += bits[pick(0, std::size(bits) - 1)];
        std::vector<std::u16string> madeUp;
        for (int n = pick(0, 3); n > 0; --n) madeUp.push_back(word(2) + u"@" + word(2));
        std::vector<std::u16string_view> items = FindMailAddresses(page);
        for (const std::u16string& m : madeUp)
            items.insert(items.begin() + pick(0, static_cast<int>(items.size())), m);
        std::erase_if(items, [](std::u16string_view item) { return !IsSingleAddress(item); });
        std::vector<std::uint8_t> classes(
            static_cast<std::size_t>(std::count(page.begin(), page.end(), u'@')));
        for (auto& c : classes)
            c = static_cast<std::uint8_t>(pick(0, 3) == 0 ? pick(0, kLeftAlone) : 0);
        ASSERT_EQ(Narrow(ByAddressFix(page, items, classes)),
                  Narrow(ByPasses(page, items, classes)))
            << "page: " << Narrow(page);
    }
}

// A run of a million at signs naming one address, and a page that names the
// same address again and again: the forms are those of its passes.
TEST(ReplaceAddressesInPieces, LongRunsAndRepeats) {
    std::u16string run;
    for (int i = 0; i < 2000; ++i) run += u"a@";
    std::u16string repeated;
    for (int i = 0; i < 2000; ++i) repeated += u"<p>info@example.jp</p>\n";
    for (const std::u16string& page : {run, repeated}) {
        const std::vector<std::u16string_view> items = FindMailAddresses(page);
        const std::vector<std::uint8_t> classes(
            static_cast<std::size_t>(std::count(page.begin(), page.end(), u'@')), 0);
        EXPECT_EQ(Narrow(ByAddressFix(page, items, classes)),
                  Narrow(ByPasses(page, items, classes)));
    }
}

// Forms are made when written: every occurrence of one address in one
// context still gets the same references, whatever stands between them.
TEST(FixAddressesInPieces, OneAddressKeepsOneFormPerContext) {
    std::u16string page;
    std::vector<std::u16string> addresses;
    for (int i = 0; i < 6000; ++i)
        addresses.push_back(u"u" + std::u16string(1, u'a' + i % 26) +
                            std::u16string(1, u'a' + i / 26 % 26) + u"@x.jp");
    for (int i = 0; i < 6000; ++i) page += u"<p>" + addresses[i] + u"</p>\n";
    for (int i = 0; i < 6000; ++i)
        page += u"<p>" + addresses[i] + u"</p>\n";  // again, beyond the kept forms
    const std::vector<std::u16string_view> items = FindMailAddresses(page);
    FixOptions options;
    options.method = FixMethod::NormalCodes;
    options.random = std::make_shared<RandomSource>(4);
    std::u16string joined;
    ASSERT_TRUE(FixTextInPieces(page, items, options, [&](std::u16string_view piece) {
        joined += piece;
        return true;
    }));
    std::map<std::u16string, std::u16string> formOf;
    std::size_t lines = 0;
    for (std::size_t begin = 0; begin < joined.size(); ++lines) {
        const std::size_t end = joined.find(u"</p>\n", begin);
        const std::u16string form = joined.substr(begin + 3, end - begin - 3);
        const std::u16string& address = addresses[lines % 6000];
        EXPECT_EQ(test::DecodeReferences(form), address);
        const auto [it, first] = formOf.try_emplace(address, form);
        if (!first) {
            EXPECT_EQ(Narrow(it->second), Narrow(form));
        }
        begin = end + 5;
    }
    EXPECT_EQ(lines, 12000u);
}

}  // namespace
}  // namespace glyphveil
