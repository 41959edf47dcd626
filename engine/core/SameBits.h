#pragma once
// Bit-for-bit equality of floats and of the vectors and turns made of them. Caches that skip work
// must give exactly the old answer: -0 and +0 compare equal but can lead to different floats, and
// NaN never compares equal, so values are compared by their bits.

#include <bit>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

inline bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
inline bool sameBits(Vector2 a, Vector2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
inline bool sameBits(Vector3 a, Vector3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
inline bool sameBits(Quaternion a, Quaternion b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

}  // namespace engine
