// SPDX-License-Identifier: MIT
#pragma once
#include <array>
#include <cstddef>

namespace glyphveil {

// The output types (EncodeType values) every output-type list shows, in list
// order: 0 to 4, then 6, reveal on gesture (5, the risk fix's script type
// with named references, is shown by no list). A list index is a place in
// this table, never a value; the settings store the value.
inline constexpr std::array<int, 6> kListedOutputTypes = {0, 1, 2, 3, 4, 6};

// The output type a list index stands for (-1 for no index).
inline constexpr int OutputTypeOfListIndex(int index) {
    return index >= 0 && index < static_cast<int>(kListedOutputTypes.size())
               ? kListedOutputTypes[static_cast<std::size_t>(index)]
               : -1;
}

// The list index that shows an output type, or -1 when no list shows it.
inline constexpr int ListIndexOfOutputType(int type) {
    for (std::size_t i = 0; i < kListedOutputTypes.size(); ++i)
        if (kListedOutputTypes[i] == type) return static_cast<int>(i);
    return -1;
}

}  // namespace glyphveil
