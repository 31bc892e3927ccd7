// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <span>
#include <string_view>

#include "riskcheck/harvest/harvest_check.h"

namespace glyphveil {

// How many of the fixed items the harvesters still read in the written page.
struct FixCheckCounts {
    int fixed = 0;
    // readable[k]: items read by harvester H(k+1) or a weaker one.
    std::array<int, 3> readable{0, 0, 0};
    // Items no decoder reads: shown by a browser that runs the scripts (H4),
    // or only once a person acts on a reveal link.
    int scriptOnly = 0;
    int gestureOnly = 0;
};

// An item counts as read by a harvester when the address the detector finds
// in it (an item may carry a final full stop the detector leaves out) stands
// inside an address that harvester reads in the page: a decoded reference next
// to it may have made the harvester's match longer. Time grows with the items
// plus the findings (hashed), not with their product, so half a million
// distinct addresses are checked as fast as they are written.
FixCheckCounts CountReadableFixedItems(const HarvestReport& report,
                                       std::span<const std::u16string_view> items);

}  // namespace glyphveil
