/*
 * Draws filled and outlined shapes with SDL by building plain triangle lists for each call.
 * Rectangles, outlines and thick lines go through fillQuad, while ellipses, rings and pies compute
 * their own triangles around a centre; both ways end in render(). Coordinates are the renderer's,
 * with y growing downwards. Nothing is kept between calls, and the renderer and texture stay the
 * caller's.
 */
#include "frontend/DrawPrimitives.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr int kCircleSegments = 32;

SDL_Vertex vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv = {0, 0}) { return SDL_Vertex{p, c, uv}; }

void render(SDL_Renderer* r, const std::vector<SDL_Vertex>& v, SDL_Texture* texture = nullptr) {
    // No index list is passed, so every three vertices in a row form one triangle.
    if (!v.empty()) SDL_RenderGeometry(r, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace

SDL_Color toSdlColor(engine::Color c) {
    // Clamped first, because a value outside 0..1 would wrap around in a byte; 0.5 gives 127.5,
    // which rounds to 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void fillQuad(SDL_Renderer* r, const SDL_FPoint (&p)[4], SDL_Color color, SDL_Texture* texture,
              const SDL_FPoint (*uv)[4]) {
    static constexpr SDL_FPoint kWhole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_FPoint(&t)[4] = uv ? *uv : kWhole;
    // The two triangles share the diagonal from p[0] to p[2], so the corners must come in order
    // around the shape.
    std::vector<SDL_Vertex> v = {vertex(p[0], color, t[0]), vertex(p[1], color, t[1]), vertex(p[2], color, t[2]),
                                 vertex(p[0], color, t[0]), vertex(p[2], color, t[2]), vertex(p[3], color, t[3])};
    render(r, v, texture);
}

void fillRect(SDL_Renderer* r, SDL_FRect rc, SDL_Color color) {
    SDL_FPoint p[4] = {{rc.x, rc.y}, {rc.x + rc.w, rc.y}, {rc.x + rc.w, rc.y + rc.h}, {rc.x, rc.y + rc.h}};
    fillQuad(r, p, color);
}

void outlineRect(SDL_Renderer* r, SDL_FRect rc, float t, SDL_Color color) {
    fillRect(r, {rc.x, rc.y, rc.w, t}, color);
    fillRect(r, {rc.x, rc.y + rc.h - t, rc.w, t}, color);
    // The sides leave out the top and bottom strips, so a translucent colour is not blended twice
    // at the corners. A height of 50 with t = 2 gives sides 46 high.
    fillRect(r, {rc.x, rc.y + t, t, rc.h - 2 * t}, color);
    fillRect(r, {rc.x + rc.w - t, rc.y + t, t, rc.h - 2 * t}, color);
}

void fillEllipse(SDL_Renderer* r, SDL_FPoint c, float rx, float ry, SDL_Color color) {
    std::vector<SDL_Vertex> v;
    v.reserve(kCircleSegments * 3);
    for (int i = 0; i < kCircleSegments; ++i) {
        float a0 = 2 * engine::kPi * i / kCircleSegments, a1 = 2 * engine::kPi * (i + 1) / kCircleSegments;
        v.push_back(vertex(c, color));
        v.push_back(vertex({c.x + rx * std::cos(a0), c.y + ry * std::sin(a0)}, color));
        v.push_back(vertex({c.x + rx * std::cos(a1), c.y + ry * std::sin(a1)}, color));
    }
    render(r, v);
}

void ringEllipse(SDL_Renderer* r, SDL_FPoint c, float rx, float ry, float t, SDL_Color color) {
    std::vector<SDL_Vertex> v;
    v.reserve(kCircleSegments * 6);
    // A ring thicker than its radius becomes a full ellipse; negative inner radii would turn it
    // inside out.
    float ix = std::max(0.0f, rx - t), iy = std::max(0.0f, ry - t);
    for (int i = 0; i < kCircleSegments; ++i) {
        float a0 = 2 * engine::kPi * i / kCircleSegments, a1 = 2 * engine::kPi * (i + 1) / kCircleSegments;
        SDL_FPoint o0{c.x + rx * std::cos(a0), c.y + ry * std::sin(a0)}, o1{c.x + rx * std::cos(a1), c.y + ry * std::sin(a1)};
        SDL_FPoint i0{c.x + ix * std::cos(a0), c.y + iy * std::sin(a0)}, i1{c.x + ix * std::cos(a1), c.y + iy * std::sin(a1)};
        for (SDL_FPoint p : {o0, o1, i1, o0, i1, i0}) v.push_back(vertex(p, color));
    }
    render(r, v);
}

void thickLine(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color) {
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // A line this short has no usable direction, and dividing by its length could give infinities.
    if (len < 1e-3f) return;
    // The unit normal times half the width: from (0,0) to (10,0) with width 4 it is (0,2), so the
    // quad spans y from -2 to 2.
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    fillQuad(r, p, color);
}

void fillPie(SDL_Renderer* r, SDL_FRect rc, float share, SDL_Color color, SDL_Texture* texture) {
    share = std::clamp(share, 0.0f, 1.0f);
    if (share <= 0) return;
    SDL_FPoint c{rc.x + rc.w / 2, rc.y + rc.h / 2};
    // The point on the rectangle's edge in the direction of the angle, measured from the top.
    auto edgePoint = [&](float angle) {
        // Angle 0 points up and angles grow clockwise. The nearer edge sets the scale, and 1e9
        // rules out an edge the ray runs parallel to: in a 100 by 60 rectangle, angle 0 gives s =
        // 30, the middle of the top edge.
        float dx = std::sin(angle), dy = -std::cos(angle);
        float sx = std::fabs(dx) > 1e-6f ? (rc.w / 2) / std::fabs(dx) : 1e9f;
        float sy = std::fabs(dy) > 1e-6f ? (rc.h / 2) / std::fabs(dy) : 1e9f;
        float s = std::min(sx, sy);
        return SDL_FPoint{c.x + dx * s, c.y + dy * s};
    };
    auto uvOf = [&](SDL_FPoint p) {
        // Taken from the position in the whole rectangle, so a partial pie uncovers the image
        // instead of squeezing it.
        return SDL_FPoint{rc.w > 0 ? (p.x - rc.x) / rc.w : 0, rc.h > 0 ? (p.y - rc.y) / rc.h : 0};
    };
    // Keeps the slices near the full circle's step: a quarter takes 8 and a share of 0.01 still
    // gets 1.
    int steps = std::max(1, static_cast<int>(std::ceil(share * kCircleSegments)));
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < steps; ++i) {
        float a0 = 2 * engine::kPi * share * i / steps, a1 = 2 * engine::kPi * share * (i + 1) / steps;
        // With 32 steps a turn, a triangle that spans a corner cuts it by a pixel or two.
        SDL_FPoint p0 = edgePoint(a0), p1 = edgePoint(a1);
        v.push_back(vertex(c, color, uvOf(c)));
        v.push_back(vertex(p0, color, uvOf(p0)));
        v.push_back(vertex(p1, color, uvOf(p1)));
    }
    render(r, v, texture);
}

}  // namespace frontend
