// SPDX-License-Identifier: MIT
#include "riskcheck/replace/flat_table.h"

namespace glyphveil {

// Linear probing from Slot finds an existing key. Otherwise the table grows first if the insert
// would make it more than half full, then probes again, because slots move on growth. With 16
// slots and 8 used, the 9th key gives 18 > 16, so the table grows to 32.
std::uint32_t& FlatTable::operator[](std::uint64_t key) {
    key = Storable(key);
    std::size_t i = Slot(key);
    for (; slots_[i].key != kEmptyKey; i = (i + 1) & mask_)
        if (slots_[i].key == key) return slots_[i].value;
    // At most half full, so a probe sequence stays short.
    if ((used_ + 1) * 2 > slots_.size()) {
        Grow();
        for (i = Slot(key); slots_[i].key != kEmptyKey; i = (i + 1) & mask_) {
        }
    }
    ++used_;
    slots_[i] = {key, kMissing};
    return slots_[i].value;
}

// capacity must be a power of two: shift_ becomes 64 minus its log2 (16 gives 60), so Slot keeps
// the top bits of the product.
void FlatTable::Resize(std::size_t capacity) {
    slots_.assign(capacity, Entry{kEmptyKey, kMissing});
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
}

void FlatTable::Grow() {
    std::vector<Entry> old;
    old.swap(slots_);
    Resize(old.size() * 2);
    // Entries are reinserted by probing, since their slots depend on the new shift_.
    for (const Entry& e : old) {
        if (e.key == kEmptyKey) continue;
        std::size_t i = Slot(e.key);
        while (slots_[i].key != kEmptyKey) i = (i + 1) & mask_;
        slots_[i] = e;
    }
}

}  // namespace glyphveil
