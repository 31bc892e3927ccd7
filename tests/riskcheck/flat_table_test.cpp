// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

#include "riskcheck/replace/flat_table.h"

namespace glyphveil {
namespace {

// The table against a node map over many random keys, through several
// growths, with keys that share slots (multiples of a large power of two
// collide after the multiply-shift) and the one key that marks empty slots.
TEST(FlatTable, AgreesWithAMapThroughGrowthAndCollisions) {
    FlatTable table;
    std::unordered_map<std::uint64_t, std::uint32_t> reference;
    std::mt19937_64 random(7);
    std::vector<std::uint64_t> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back(random());
    for (std::uint64_t i = 0; i < 500; ++i) keys.push_back(i << 40);
    keys.push_back(0);
    keys.push_back(~std::uint64_t{0} - 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        table[keys[i]] = static_cast<std::uint32_t>(i);
        reference[keys[i]] = static_cast<std::uint32_t>(i);
    }
    EXPECT_EQ(table.size(), reference.size());
    for (const auto& [key, value] : reference) ASSERT_EQ(table.Find(key), value) << key;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t key = random();
        if (!reference.count(key)) {
            ASSERT_EQ(table.Find(key), FlatTable::kMissing);
        }
    }
}

TEST(FlatTable, MissingKeyIsInsertedAsMissingAndKeptOnce) {
    FlatTable table;
    EXPECT_EQ(table.Find(42), FlatTable::kMissing);
    std::uint32_t& slot = table[42];
    EXPECT_EQ(slot, FlatTable::kMissing);
    slot = 5;
    table[42] = 6;
    EXPECT_EQ(table.Find(42), 6u);
    EXPECT_EQ(table.size(), 1u);
}

// The key that marks an empty slot is stored as its neighbour: both find the
// last value given to either, never an empty slot's "missing".
TEST(FlatTable, TheEmptyMarkerKeyIsStorable) {
    FlatTable table;
    const std::uint64_t marker = ~std::uint64_t{0};
    table[marker] = 9;
    EXPECT_EQ(table.Find(marker), 9u);
    EXPECT_EQ(table.Find(marker - 1), 9u);
}

}  // namespace
}  // namespace glyphveil
