// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace glyphveil {

// Open-addressing map from 64-bit keys to 32-bit values: one multiply and
// mostly a single cache line per lookup. The pattern index of the anchored
// replacement makes millions of lookups, where a node-based map's pointer
// chasing would dominate. Every key can be stored (the one key that marks an
// empty slot is folded onto its neighbour, which only adds a candidate that
// the caller verifies anyway).
class FlatTable {
public:
    static constexpr std::uint32_t kMissing = std::numeric_limits<std::uint32_t>::max();

    FlatTable() { Resize(16); }

    // The value for key, or kMissing.
    std::uint32_t Find(std::uint64_t key) const {
        key = Storable(key);
        for (std::size_t i = Slot(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].value;
            if (slots_[i].key == kEmptyKey) return kMissing;
        }
    }

    // The value for key, inserted as kMissing when missing.
    std::uint32_t& operator[](std::uint64_t key);

    std::size_t size() const { return used_; }

private:
    struct Entry {
        std::uint64_t key;
        std::uint32_t value;
    };
    static constexpr std::uint64_t kEmptyKey = std::numeric_limits<std::uint64_t>::max();
    static std::uint64_t Storable(std::uint64_t key) { return key == kEmptyKey ? key - 1 : key; }
    std::size_t Slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Resize(std::size_t capacity);
    void Grow();

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
    unsigned shift_ = 64;
    std::size_t used_ = 0;
};

}  // namespace glyphveil
