/*
 * Builds, blends and measures rotations, and reads colours from hex text. euler() and its inverse
 * eulerAngles() must agree on the axis order. lookRotation() works another way: it builds three
 * perpendicular axes and converts that matrix to a quaternion. The functions keep no state between
 * calls; slerp() and angle() expect unit quaternions.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion holds the sine and cosine of half the turn: 90 degrees about +Y gives about (0,
    // 0.707, 0, 0.707).
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    Quaternion qx = angleAxis(xDeg, Vector3::right());
    Quaternion qy = angleAxis(yDeg, Vector3::up());
    Quaternion qz = angleAxis(zDeg, Vector3::forward());
    return (qy * qx * qz).normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of euler(): rotation matrix entries of q = qy * qx * qz.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin() would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.9999f) {
        // Gimbal lock: put everything into yaw.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ey = -ey;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    // Maps angles to [0, 360), so -90 becomes 270. A tiny negative angle can round up to exactly
    // 360 in the first loop; the second brings it to 0.
    auto wrap = [](float a) {
        while (a < 0) a += 360.0f;
        while (a >= 360.0f) a -= 360.0f;
        return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < kEpsilon) return identity();
    Vector3 r = Vector3::cross(up, f);
    // When up runs along the view there is no side axis, so +Z stands in, or +X if the view is +Z
    // itself. Looking straight up gives r = (-1, 0, 0) and u = (0, 0, 1).
    if (r.sqrMagnitude() < kEpsilon) r = Vector3::cross(Vector3{0, 0, 1} == f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f);
    // Level looks (walking monsters) give a side axis of length exactly 1: no division needed,
    // as for the normalised turns below.
    const float rm = r.magnitude();
    if (rm != 1.0f) r = rm > kEpsilon ? r / rm : Vector3{};  // what normalized() does
    Vector3 u = Vector3::cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component well away from zero, because s is four times that
    // component and divides the others. A half turn about Y has trace -1, takes the m11 branch
    // with s = 4 and yields y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) too small to divide by, so they are blended linearly.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

bool Color::fromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        char buf[3] = {text[1 + i * 2], text[2 + i * 2], 0};
        char* end = nullptr;
        long part = std::strtol(buf, &end, 16);
        // Both characters must be consumed, so "0G" fails. "#FF8000" fills v with 255, 128, 0 and
        // keeps alpha at 255.
        if (end != buf + 2) return false;
        v[i] = static_cast<unsigned>(part);
    }
    out = Color::bytes(v[0], v[1], v[2], v[3]);
    return true;
}

}  // namespace engine
