// The world pass of SceneRenderer: renderers seen by the main camera.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "frontend/DrawPrimitives.h"
#include "frontend/Placeholder.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

namespace {

// Sets a picture's size before the object's scale: 200 pixels are 2 units.
constexpr float kPixelsPerUnit = 100;
constexpr int kBurstDots = 10;
constexpr float kBurstSeconds = 0.6f;
const engine::Color kMeshDefault{0.78f, 0.78f, 0.8f, 1};
const engine::Color kBurstColor{1.0f, 0.82f, 0.35f, 1};

// What the sort needs to know about one thing to draw. Only sprites bring an order of their own;
// the rest use 0 and so mix by depth with the sprites of order 0.
struct Item {
    int order = 0;
    float depth = 0;
    size_t sequence = 0;
    engine::Component* component = nullptr;
};

engine::Color times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SceneRenderer::drawWorld(engine::World& world, engine::Camera& camera) {
    std::vector<Item> items;
    auto depthOf = [&](const engine::GameObject& o) { return camera.worldToScreenPoint(o.position()).z; };
    world.forEachRoot([&](engine::GameObject& root) {
        for (engine::Renderer* r : root.getComponentsInChildren<engine::Renderer>()) {
            if (!r->enabled()) continue;
            auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r);
            items.push_back({sprite ? sprite->sortingOrder() : 0, depthOf(*r->gameObject()), items.size(), r});
        }
        for (engine::ParticleEffect* p : root.getComponentsInChildren<engine::ParticleEffect>())
            if (p->isPlaying()) items.push_back({0, depthOf(*p->gameObject()), items.size(), p});
    });
    // There is no depth test, so later items paint over earlier ones. Sorting order wins over
    // distance, and the stable sort keeps equal items in the order they were collected, so they do
    // not swap from frame to frame.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;  // far first
    });

    const float nearPlane = camera.nearClipPlane(), farPlane = camera.farClipPlane();
    engine::GameObject& camObject = *camera.gameObject();
    const engine::Vector3 camRight = camObject.right(), camUp = camObject.up();
    // Screen point (output pixels) of a world point; false when it is outside the clip range.
    auto project = [&](engine::Vector3 p, SDL_FPoint& out) {
        engine::Vector3 s = camera.worldToScreenPoint(p);
        // Only the depth is checked. A point beyond the side of the screen still passes, so shapes
        // that are partly in view are drawn. On false, `out` is left unset.
        if (s.z < nearPlane || s.z > farPlane) return false;
        out = toOutput(engine::Vector2{s.x, s.y});
        return true;
    };
    // Pixels a world length covers at a point, measured across the view.
    auto pixelsAt = [&](engine::Vector3 p, engine::Vector3 axis, float length) {
        SDL_FPoint a, b;
        // Gives 0 when either end is outside the clip range; callers treat that as too small or
        // put a minimum in its place.
        if (!project(p, a) || !project(p + axis * length, b)) return 0.0f;
        return std::hypot(b.x - a.x, b.y - a.y);
    };

    for (const Item& item : items) {
        engine::GameObject& o = *item.component->gameObject();
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(item.component)) {
            if (!sprite->sprite()) continue;
            const engine::Sprite& art = *sprite->sprite();
            Texture* tex = art.placeholder ? nullptr : picture(art.file);
            // A picture of 250 by 100 pixels is 2.5 by 1 units; a placeholder is one unit square.
            float w = tex ? tex->width / kPixelsPerUnit : 1, h = tex ? tex->height / kPixelsPerUnit : 1;
            // From the top left round to the bottom left. The object's transform is applied to
            // each corner, so rotation and scale show in the quad.
            const engine::Vector3 local[4] = {{-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {-w / 2, -h / 2, 0}};
            SDL_FPoint corners[4];
            bool visible = true;
            // Stops at the first corner outside the clip range, and the sprite is then left out
            // whole, as the remaining corners have no values.
            for (int i = 0; i < 4 && visible; ++i) visible = project(o.transformPoint(local[i]), corners[i]);
            if (!visible) continue;
            if (tex) {
                fillQuad(renderer_, corners, toSdlColor(sprite->color()), tex->texture);
            } else {
                PlaceholderArt ph = placeholderFor(art.path);
                fillQuad(renderer_, corners, toSdlColor(times(ph.color, sprite->color())));
                // Only what the game names (its actors) carries a label; tiles and marks stay bare.
                if (!sprite->label().empty()) {
                    // The corners may be turned, so the label gets the upright box around them.
                    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
                    for (const SDL_FPoint& c : corners) {
                        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
                        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
                    }
                    drawLabel(sprite->label(), {minX, minY, maxX - minX, maxY - minY});
                }
            }
        } else if (dynamic_cast<engine::MeshRenderer*>(item.component)) {
            // A mesh is shown as an ellipse sized by the object's scale; its real shape is not
            // read.
            const auto& block = static_cast<engine::Renderer*>(item.component)->propertyBlock();
            SDL_FPoint c;
            if (!project(o.position(), c)) continue;
            engine::Vector3 scale = o.lossyScale();
            // Half the scale is the radius: a scale of 4 reaches 2 units to each side. Measuring
            // along the camera's axes keeps the size the same however the object is turned, and
            // fabs allows for mirrored scales.
            float rx = pixelsAt(o.position(), camRight, std::fabs(scale.x) * 0.5f);
            float ry = pixelsAt(o.position(), camUp, std::fabs(scale.y) * 0.5f);
            // Also catches the 0 that pixelsAt gives outside the clip range.
            if (rx < 1 || ry < 1) continue;
            engine::Color body = block.hasColor("_Color") ? block.getColor("_Color") : kMeshDefault;
            body.a = 1;
            // The hit flash lights the whole model in the rim colour; show it as the body colour
            // blended towards the rim by the rim's alpha, with a rim-coloured edge.
            if (block.hasColor("_RimColor")) {
                engine::Color rim = block.getColor("_RimColor");
                // A rim alpha of 0.25 moves the body a quarter of the way to the rim colour. The
                // target's alpha is 1, so the body stays opaque.
                body = engine::Color::lerp(body, {rim.r, rim.g, rim.b, 1}, rim.a);
                fillEllipse(renderer_, c, rx, ry, toSdlColor(body));
                // The edge grows with the body: a radius of 50 gives 6 pixels, and it is never
                // under 2.
                ringEllipse(renderer_, c, rx, ry, std::max(2.0f, rx * 0.12f), toSdlColor({rim.r, rim.g, rim.b, 1}));
            } else {
                fillEllipse(renderer_, c, rx, ry, toSdlColor(body));
                ringEllipse(renderer_, c, rx, ry, 1.5f, toSdlColor({body.r * 0.5f, body.g * 0.5f, body.b * 0.5f, 1}));
            }
        } else if (auto* line = dynamic_cast<engine::LineRenderer*>(item.component)) {
            const auto& pts = line->positions();
            // Written as i + 1 < size because size - 1 would wrap round on an empty list. A single
            // point draws nothing.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                SDL_FPoint a, b;
                // Drops only the segment with an end outside the clip range; the rest of the line
                // is still drawn.
                if (!project(pts[i], a) || !project(pts[i + 1], b)) continue;
                // One width for the whole segment, taken at its middle. The minimum keeps thin or
                // distant lines visible.
                float width = std::max(1.0f, pixelsAt((pts[i] + pts[i + 1]) * 0.5f, camRight, line->width()));
                thickLine(renderer_, a, b, width, toSdlColor(line->color()));
            }
        } else if (dynamic_cast<engine::ParticleEffect*>(item.component)) {
            SDL_FPoint c;
            if (!project(o.position(), c)) continue;
            // The effect's own art is not ours: a ring of sparks that flies out and fades, again
            // and again while it plays.
            float phase = static_cast<float>(std::fmod(world.time().time, double(kBurstSeconds))) / kBurstSeconds;
            // `phase` runs from 0 to 1 every 0.6 seconds of world time, so all effects pulse
            // together. At time 1.5 it is 0.5: the ring is at 0.65 of its full radius and the
            // alpha below is 0.6.
            float radius = std::max(6.0f, pixelsAt(o.position(), camRight, 0.5f)) * (0.3f + 0.7f * phase);
            engine::Color spark = kBurstColor;
            spark.a = 1 - 0.8f * phase;
            for (int i = 0; i < kBurstDots; ++i) {
                // Ten dots spread evenly, 36 degrees apart.
                float a = 2 * engine::kPi * i / kBurstDots;
                SDL_FPoint p{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
                fillEllipse(renderer_, p, 3, 3, toSdlColor(spark));
            }
        }
    }
}

}  // namespace frontend
