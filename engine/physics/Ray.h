#pragma once
// A half-line in world space, for ray casts and for picking through the camera.

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length
    Vector3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
