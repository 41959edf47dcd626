#pragma once
// The one random generator of the game. Seedable, so tests and replays are repeatable; the same
// seed gives the same numbers on every machine (no library distribution is involved).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }
    void setSeed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();
    uint64_t nextU64();

private:
    uint64_t s_[4];
};

}  // namespace engine
