// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>

namespace glyphveil {

// xoshiro256**, the generator behind RandomSource, as a plain value: a hot
// loop copies it into a local (so its state stays in registers instead of
// being written back after every store of output) and hands it back after.
struct Xoshiro256 {
    std::uint64_t s[4]{};

    std::uint64_t Next() {
        const std::uint64_t result = RotateLeft(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = RotateLeft(s[3], 45);
        return result;
    }
    // floor(u * k) for the uniform u = (Next() >> 11) / 2^53, exactly, in
    // 64-bit integers (no conversion to double, no rounding up to k itself):
    // with b split into high and low parts, b * k / 2^53 = (high * k + low * k
    // / 2^21) / 2^32, and neither term overflows.
    std::uint32_t Draw(std::uint32_t k) {
        const std::uint64_t b = Next() >> 11;
        const std::uint64_t high = (b >> 21) * k;
        const std::uint64_t low = ((b & ((1u << 21) - 1)) * k) >> 21;
        return static_cast<std::uint32_t>((high + low) >> 32);
    }
    static std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
};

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
    std::uint32_t Draw(std::uint32_t k) { return bits_.Draw(k); }

    // The generator's state, for a loop that draws from a local copy; the
    // copy must be handed back before the source is used again.
    Xoshiro256 Generator() const { return bits_; }
    void SetGenerator(const Xoshiro256& bits) { bits_ = bits; }

    bool IsFixed() const { return fixed_; }

private:
    void SeedState(std::uint64_t seed);
    std::uint64_t NextBits() { return bits_.Next(); }
    Xoshiro256 bits_;
    bool fixed_ = false;
};

}  // namespace glyphveil
