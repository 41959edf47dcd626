#pragma once
// Collider shapes in world space and the few intersection tests the physics layer needs: shape
// against shape (trigger pairs), shape against sphere (overlap queries) and ray against shape.
// Touching counts as overlapping.

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

struct Aabb {
    Vector3 min;
    Vector3 max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct WorldShape {
    enum class Kind { Sphere, Box };
    Kind kind = Kind::Sphere;
    Vector3 centre;
    float radius = 0;         // sphere
    Vector3 half;             // box: half extents along its own axes
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // box: unit axes
    Aabb bounds;

    static WorldShape sphere(Vector3 centre, float radius);
    static WorldShape box(Vector3 centre, Quaternion rotation, Vector3 half);
};

struct RayHit {
    float distance = 0;
    Vector3 normal;
};

bool shapesOverlap(const WorldShape& a, const WorldShape& b);
bool shapeOverlapsSphere(const WorldShape& shape, Vector3 centre, float radius);
// The entry point of the ray into the shape within maxDistance. A ray that starts inside the shape
// does not hit it (picking through a volume the camera sits in would be useless).
std::optional<RayHit> raycastShape(const WorldShape& shape, const Ray& ray, float maxDistance);

}  // namespace engine
