// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphveil::cp932 {

struct DecodePair {
    std::uint16_t bytes;  // lead << 8 | trail
    char16_t unit;
};
struct EncodePair {
    char16_t unit;
    std::uint16_t bytes;  // below 0x100: one byte; else lead << 8 | trail
};

extern const DecodePair kDecodePairs[];
extern const std::size_t kDecodePairCount;
extern const EncodePair kEncodePairs[];
extern const std::size_t kEncodePairCount;

}  // namespace glyphveil::cp932
