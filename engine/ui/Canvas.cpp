/*
 * Works out how many pixels a canvas unit covers and converts points with it, and combines the
 * canvas groups above an object. Sizes and conversions all go through scaleFactor(), which asks
 * the scaler on the same object, so they agree with each other.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

float CanvasScaler::scaleFactorFor(Vector2 screen) const {
    Vector2 ref = referenceResolution;
    if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // The field is public and can be set without the clamping setter.
    float m = math::clamp01(matchWidthOrHeight);
    // Badges and bars convert points every frame; the answer only changes with its inputs.
    if (screen == cachedScreen_ && ref == cachedRef_ && m == cachedMatch_) return cachedScale_;
    // Matching in log space keeps the scale symmetric: twice as wide and half as high with
    // match 0.5 gives scale 1.
    float logW = std::log2(screen.x / ref.x);
    // With reference 720x1280, screen 1440x1280 and match 0.5, the logs are 1 and 0, and the scale
    // is 2^0.5, about 1.41.
    float logH = std::log2(screen.y / ref.y);
    cachedScreen_ = screen;
    cachedRef_ = ref;
    cachedMatch_ = m;
    cachedScale_ = std::exp2(logW + (logH - logW) * m);
    return cachedScale_;
}

Vector2 Canvas::screenSize() const {
    World* w = worldIfAttached();
    if (!w) return {};
    return {static_cast<float>(w->device().screenWidth()), static_cast<float>(w->device().screenHeight())};
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    if (!scaler) return 1;
    float s = scaler->scaleFactorFor(screenSize());
    // size() divides by this, so it must stay above zero.
    return s > 0 ? s : 1;
}

Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

// At scale 2 on a 1440x2560 screen the canvas is 720x1280, so the screen point (1440, 2560)
// becomes (360, 640) and (0, 0) becomes (-360, -640).
Vector2 Canvas::screenToCanvasLocal(Vector2 screen) const { return screen / scaleFactor() - size() / 2; }

Vector2 Canvas::canvasLocalToScreen(Vector2 local) const { return (local + size() / 2) * scaleFactor(); }

void Canvas::describe(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder;
    out["scaleFactor"] = scaleFactor();
}

void CanvasGroup::describe(nlohmann::json& out) const {
    out["alpha"] = alpha_;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
}

// Two nested groups at 0.5 give 0.25; without groups the result is 1.
float groupAlpha(const GameObject& object) {
    float a = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) a *= g->alpha();
    return a;
}

// One locked group anywhere up the chain is enough, and an inner group cannot unlock it.
bool groupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

}  // namespace engine
