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
    double NextUniform();
    // floor(NextUniform() * k): a draw from {0, ..., k-1}; 0 when k is 0.
    std::uint32_t Draw(std::uint32_t k);

    bool IsFixed() const { return fixed_; }

private:
    std::uint64_t NextBits();
    std::uint64_t s_[4]{};
    bool fixed_ = false;
};

}  // namespace glyphveil
