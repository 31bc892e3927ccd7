// SPDX-License-Identifier: MIT
// xoshiro256** seeded through splitmix64: fast, small, and good enough for
// choosing code forms and chunk lengths (nothing here needs to be secret).
#include "engine/random_source.h"

#include <atomic>
#include <chrono>

namespace glyphveil {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Two sources made within one clock tick must still differ, so every reading
// also takes a process-wide counter.
std::uint64_t ClockReading() {
    static std::atomic<std::uint64_t> readings{0};
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const std::uint64_t count = readings.fetch_add(1, std::memory_order_relaxed);
    const auto wallBits = static_cast<std::uint64_t>(wall);
    return static_cast<std::uint64_t>(steady) ^ ((wallBits << 32) | (wallBits >> 32)) ^
           (count * 0xD1B54A32D192ED03ull);
}

}  // namespace

RandomSource::RandomSource() { SeedState(ClockReading()); }

RandomSource::RandomSource(std::uint64_t fixedSeed) : fixed_(true) { SeedState(fixedSeed); }

void RandomSource::SeedState(std::uint64_t seed) {
    for (auto& word : bits_.s) word = SplitMix64(seed);
    // splitmix64 never yields four zero words in a row, but the generator
    // would stick at zero forever, so make sure.
    if ((bits_.s[0] | bits_.s[1] | bits_.s[2] | bits_.s[3]) == 0) bits_.s[0] = 1;
}

void RandomSource::ReseedFromClock() {
    if (!fixed_) SeedState(ClockReading());
}

void RandomSource::MixClock() {
    if (fixed_) return;
    // Called before single draws, so one cheap clock read is enough here.
    auto reading =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits_.s[0] ^= SplitMix64(reading);
    if ((bits_.s[0] | bits_.s[1] | bits_.s[2] | bits_.s[3]) == 0) bits_.s[0] = 1;
}

}  // namespace glyphveil
