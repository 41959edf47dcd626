/*
 * Builds spheres and turned boxes in world space, each with its axis-aligned bounds, and tests
 * them for overlap and against rays. The two factories drop the sign of the sizes they are given,
 * and the box tests rely on half sizes that are not negative. Overlap involving a sphere comes
 * down to a squared distance, and two boxes go through a separating-axis test; shapes that just
 * touch count as overlapping. A ray that starts inside a shape does not hit it.
 */
#include "engine/physics/Shapes.h"

#include <cmath>

namespace engine {

namespace {

float at(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Clamps the offset of p along each box axis to the half size: 5 along an axis of half size 2
// becomes 2. A point inside comes back unchanged but for rounding, so its distance is about zero.
Vector3 closestPointOnBox(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.centre;
    Vector3 out = box.centre;
    for (int i = 0; i < 3; ++i) {
        float h = at(box.half, i);
        float q = std::clamp(Vector3::dot(d, box.axes[i]), -h, h);
        out += box.axes[i] * q;
    }
    return out;
}

// Separating-axis test of two oriented boxes: the three face axes of each and their nine cross
// products. The small epsilon keeps parallel edges from producing a false separating axis.
bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float eps = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + eps;
        }
    Vector3 d = b.centre - a.centre;
    float t[3] = {Vector3::dot(d, a.axes[0]), Vector3::dot(d, a.axes[1]), Vector3::dot(d, a.axes[2])};
    float ha[3] = {a.half.x, a.half.y, a.half.z};
    float hb[3] = {b.half.x, b.half.y, b.half.z};

    // Along its own axis a reaches ha[i], while b reaches the sum of its half sizes weighted by
    // the cosines. A cube of half size 1 turned 45 degrees about y reaches about 1.414 along x.
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        // t is measured along a's axes, so this turns the offset onto b's axis j without another
        // world-space dot product.
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) > ra + hb[j]) return false;
    }
    // The cross products are not normalised: both sides of the comparison scale with their length,
    // so the result stands.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(proj) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

WorldShape WorldShape::sphere(Vector3 centre, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.centre = centre;
    s.radius = std::fabs(radius);
    Vector3 e{s.radius, s.radius, s.radius};
    s.bounds = {centre - e, centre + e};
    return s;
}

WorldShape WorldShape::box(Vector3 centre, Quaternion rotation, Vector3 half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.centre = centre;
    s.half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    s.axes[0] = rotation * Vector3::right();
    s.axes[1] = rotation * Vector3::up();
    s.axes[2] = rotation * Vector3::forward();
    Vector3 e;
    // Each axis adds its absolute share to the extents: half sizes 2, 1, 1 turned 45 degrees about
    // y give about 2.12 along x.
    for (int i = 0; i < 3; ++i) {
        float h = at(s.half, i);
        e.x += std::fabs(s.axes[i].x) * h;
        e.y += std::fabs(s.axes[i].y) * h;
        e.z += std::fabs(s.axes[i].z) * h;
    }
    s.bounds = {centre - e, centre + e};
    return s;
}

bool shapeOverlapsSphere(const WorldShape& shape, Vector3 centre, float radius) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        float r = shape.radius + radius;
        return (shape.centre - centre).sqrMagnitude() <= r * r;
    }
    return (closestPointOnBox(shape, centre) - centre).sqrMagnitude() <= radius * radius;
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == WorldShape::Kind::Sphere) return shapeOverlapsSphere(b, a.centre, a.radius);
    if (b.kind == WorldShape::Kind::Sphere) return shapeOverlapsSphere(a, b.centre, b.radius);
    return boxesOverlap(a, b);
}

// Distances come out in world units only while the ray's direction has unit length. A hit at
// exactly maxDistance still counts.
std::optional<RayHit> raycastShape(const WorldShape& shape, const Ray& ray, float maxDistance) {
    if (shape.kind == WorldShape::Kind::Sphere) {
        Vector3 m = ray.origin - shape.centre;
        float c = m.sqrMagnitude() - shape.radius * shape.radius;
        if (c < 0) return std::nullopt;  // starts inside
        float b = Vector3::dot(m, ray.direction);
        if (b > 0) return std::nullopt;  // outside and pointing away
        // From 5 units before the centre of a sphere of radius 1, b is -5, c is 24 and disc is 1,
        // so t is 4.
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        float t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxDistance) return std::nullopt;
        Vector3 n = (ray.point(t) - shape.centre).normalized();
        return RayHit{t, n};
    }
    // Slabs in the box's own frame.
    Vector3 d = ray.origin - shape.centre;
    float tEnter = -INFINITY, tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::dot(d, shape.axes[i]);
        float dir = Vector3::dot(ray.direction, shape.axes[i]);
        float h = at(shape.half, i);
        if (std::fabs(o) > h) inside = false;
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, else they set no limit.
        if (std::fabs(dir) < 1e-8f) {
            if (std::fabs(o) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / dir, t2 = (h - o) / dir;
        float sign = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The last slab entered holds the face that is hit; on a tie the earlier axis keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return std::nullopt;
    }
    // An origin exactly on a face counts as inside. A negative tEnter means the box lies behind
    // the ray.
    if (inside || enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return std::nullopt;
    return RayHit{tEnter, shape.axes[enterAxis] * enterSign};
}

}  // namespace engine
