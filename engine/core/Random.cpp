/*
 * Produces repeatable numbers: setSeed() expands one seed into four state words, and each draw
 * through nextU64() advances them, so the order of calls decides every result.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::nextU64() {
    // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing and leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the full int range has a span of 4294967295, which overflows an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(nextU64() % span));
}

float Random::value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    uint32_t bits = static_cast<uint32_t>(nextU64() >> 40);
    // Dividing by the largest 24-bit value lets 16777215 give exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
