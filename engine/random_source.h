// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

namespace glyphveil {

// The engine's one source of uniform draws. In normal use it is seeded from the
// clock and the clock is mixed in before some draws, so two conversions of the
// same text differ. Tests pass a fixed seed: then the clock is never consulted
// and every sequence of draws is reproducible.
class RandomSource {
public:
    RandomSource();                                  // seeded from the clock
    explicit RandomSource(std::uint64_t fixedSeed);  // deterministic

    // Reseeds from the clock (no effect with a fixed seed).
    void ReseedFromClock();
    // Mixes the current clock value into the state without restarting the
    // sequence (no effect with a fixed seed).
    void MixClock();
    // A uniform value in [0, 1).
    double NextUniform() {
        // The top 53 bits fill a double's mantissa exactly: values n / 2^53.
        return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
    }
    // floor(NextUniform() * k): a draw from {0, ..., k-1}; 0 when k is 0.
    // A value is taken also for k == 0, so the sequence never depends on k.
    std::uint32_t Draw(std::uint32_t k) {
        const auto value = static_cast<std::uint32_t>(NextUniform() * k);
        // u * k can round up to k itself when k is near 2^32.
        return value < k ? value : (k == 0 ? 0 : k - 1);
    }

    bool IsFixed() const { return fixed_; }

private:
    void SeedState(std::uint64_t seed);
    // xoshiro256**; inline because the mixed types draw once per character.
    std::uint64_t NextBits() {
        const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = RotateLeft(s_[3], 45);
        return result;
    }
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4]{};
    bool fixed_ = false;
};

}  // namespace glyphveil
