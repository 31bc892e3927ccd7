// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "riskcheck/harvest/fix_check.h"

namespace glyphveil {
namespace {

HarvestFinding Finding(std::u16string address, HarvesterClass weakest) {
    HarvestFinding f;
    f.address = std::move(address);
    f.weakest = weakest;
    return f;
}

// Each fixed item counts for every harvester from the weakest that still
// reads it, found by its own address (without a final full stop) standing
// in one the harvester reads.
TEST(CountReadableFixedItems, CountsEachItemFromItsWeakestReader) {
    HarvestReport report;
    report.findings = {
        Finding(u"plain@example.jp", HarvesterClass::Plain),
        Finding(u"ref@example.jp", HarvesterClass::References),
        Finding(u"xpct@example.jp.example",
                HarvesterClass::PercentCodes),  // a longer match around an item
        Finding(u"ref@example.jp", HarvesterClass::PercentCodes),
        Finding(u"script@example.jp", HarvesterClass::ScriptOnly),
    };
    const struct {
        std::u16string_view item;
        std::array<int, 3> readable;
    } cases[] = {
        {u"plain@example.jp", {1, 1, 1}}, {u"ref@example.jp.", {0, 1, 1}},
        {u"pct@example.jp", {0, 0, 1}},   {u"script@example.jp", {0, 0, 0}},
        {u"gone@example.jp", {0, 0, 0}},  {u"Taro Yamada", {0, 0, 0}},
        {u"ct@example.jp", {0, 0, 1}},    {u"lain@example.jp", {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const std::u16string_view items[] = {c.item};
        const FixCheckCounts counts = CountReadableFixedItems(report, items);
        EXPECT_EQ(counts.fixed, 1);
        EXPECT_EQ(counts.readable, c.readable) << std::string(c.item.begin(), c.item.end());
    }
    std::vector<std::u16string_view> all;
    for (const auto& c : cases) all.push_back(c.item);
    const FixCheckCounts counts = CountReadableFixedItems(report, all);
    EXPECT_EQ(counts.fixed, 8);
    EXPECT_EQ(counts.readable, (std::array<int, 3>{2, 3, 5}));
}

}  // namespace
}  // namespace glyphveil
