/*
 * Supplies the arithmetic for points, directions, turns, colours and rectangles as plain values:
 * operators return new values, and only the compound assignments change their operand in place.
 * Interpolation clamps t to 0..1 unless the name says otherwise. Normalising a near-zero input
 * gives a zero vector or the identity turn instead of dividing by almost nothing. A turn
 * multiplies a vector to rotate it, or another turn to combine with it. The equality operators
 * compare exactly; math::approximately() is the tolerant test for floats.
 */
#pragma once
// Small value types for positions, rotations and colours. Everything is single precision because
// the game's formulas are computed in 32-bit floats.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Vectors must be longer than this to be normalised by division. lookRotation() compares it with
// squared lengths, where it cuts off at a length of about 0.003.
constexpr float kEpsilon = 1e-5f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // A vector no longer than kEpsilon has no reliable direction and gives zero, so callers can
    // get a result whose length is 0, not 1.
    Vector2 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vector2{}; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Steps at most maxDelta along the line and lands exactly on the target instead of
    // overshooting: by 3 towards (10, 0), (0, 0) gives (3, 0) and (8, 0) gives (10, 0).
    static Vector2 moveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.magnitude();
        // The test for 0 prevents a division by zero when maxDelta is negative.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be used where a Vector3 is expected, with z = 0; the way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > kEpsilon ? *this / m : Vector3{}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: cross(up(), forward()) is right(), and swapping the arguments negates it.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // With t outside 0..1 this runs past the ends: on an axis going from 0 to 10, t = 1.5 gives
    // 15.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation as a unit quaternion. Euler angles are in degrees and applied in the order Z, X, Y
// (roll, then pitch, then yaw), the usual convention for a Y-up, left-handed scene.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 e) { return euler(e.x, e.y, e.z); }
    // Rotation that turns +Z towards `forward` with +Y as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static float angle(Quaternion a, Quaternion b);
    Vector3 eulerAngles() const;
    // Negating the vector part undoes the turn only for a quaternion of length 1, so normalise
    // others first.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < kEpsilon) return identity();
        // Turns are mostly normalised again as they are: a length of exactly 1 means every part is
        // finite, and dividing a finite value by 1 gives it back unchanged, so the divisions are spared.
        if (m == 1.0f) return *this;
        return {x / m, y / m, z / m, w / m};
    }
    // The right operand acts first: (a * b) * v equals a * (b * v) apart from rounding. Swapping
    // the operands generally gives another rotation.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Every placed child and turned shape goes through here, so it is inline.
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2 * cross(q.xyz, cross(q.xyz, v) + w * v)
        Vector3 u{x, y, z};
        // The doubled inner product serves both terms of the expanded formula. The formula holds
        // for unit quaternions: turning +Z by 90 degrees about +Y gives t = (1.414, 0, 0) and the
        // result (1, 0, 0).
        Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // From 0..255 channels, as colours are usually written in the data.
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        // 255 maps to exactly 1 and 128 to about 0.502; values outside 0..255 are not clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` alone on bad input.
    static bool fromHex(const char* text, Color& out);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // The edges at x and y count as inside and the far edges do not, so adjoining rectangles do
    // not both claim a shared edge. (0, 0, 10, 10) contains (0, 0) but not (10, 5), and zero width
    // contains nothing.
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

namespace math {
inline float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline float moveTowards(float current, float target, float maxDelta) {
    // The final step returns the target itself, so repeated calls settle on it and do not swing
    // around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Rounding half to even, the default rounding mode of the floating-point environment.
inline double roundHalfEven(double v) { return std::nearbyint(v); }
inline float roundHalfEven(float v) { return std::nearbyint(v); }
// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The rounded value must fit in an
// int, since the cast is undefined otherwise.
inline int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// The tolerance is one millionth of the larger magnitude, but at least 0.000008. That floor
// governs up to magnitude 8 and lets values near 0 match; at 1000 the tolerance is 0.001.
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace math

}  // namespace engine
