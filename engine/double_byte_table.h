// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace glyphveil {

// Bit u is set when code page 932 writes the UTF-16 unit u (below 0x8000) in two bytes.
extern const std::uint32_t kDoubleByteBits[0x8000 / 32];

inline bool IsCp932DoubleByte(char16_t unit) {
    return unit >= 0x8000 || ((kDoubleByteBits[unit >> 5] >> (unit & 31)) & 1u) != 0;
}

}  // namespace glyphveil
