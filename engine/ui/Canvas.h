#pragma once
// Screen-space canvases, their scaling to the screen, and canvas groups.
//
// A Canvas on a root object draws its subtree over the screen. Canvases draw (and take touches)
// in order of sortingOrder, then in hierarchy order; inside a canvas later siblings draw on top of
// earlier ones. A canvas nested in another is part of the outer one unless overrideSorting is set,
// which gives its subtree its own sortingOrder.
//
// A CanvasScaler on the canvas object maps canvas units to screen pixels: with the reference
// resolution R and the screen S from the device, the scale is
//   2 ^ lerp(log2(S.w / R.w), log2(S.h / R.h), matchWidthOrHeight)
// so match 0 keeps the reference width across the screen and 1 keeps the reference height.
// Without a scaler one canvas unit is one pixel. The canvas rectangle is the screen divided by the
// scale, with its pivot at the centre.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas final : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;  // only for a canvas nested in another
    bool enabled = true;

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units.
    Vector2 size() const;
    Vector2 screenSize() const;
    // A screen point in canvas-local units (origin at the canvas centre).
    Vector2 screenToCanvasLocal(Vector2 screen) const;
    Vector2 canvasLocalToScreen(Vector2 local) const;

    void describe(nlohmann::json& out) const override;
};

class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;  // 0 width, 1 height

    void setMatchWidthOrHeight(float m) { matchWidthOrHeight = math::clamp01(m); }
    float scaleFactorFor(Vector2 screen) const;

private:
    mutable Vector2 cachedScreen_{-1, -1}, cachedRef_{-1, -1};
    mutable float cachedMatch_ = -1, cachedScale_ = 1;
};

// Fades and locks a whole subtree: its alpha multiplies the alpha of every graphic below it,
// interactable=false makes the selectables below it ignore clicks, and blocksRaycasts=false lets
// touches pass through the subtree.
class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = math::clamp01(a); }

    void describe(nlohmann::json& out) const override;

private:
    float alpha_ = 1;
};

// Product of the alphas of the canvas groups on the object and its ancestors.
float groupAlpha(const GameObject& object);
// False when a canvas group on the object or an ancestor is not interactable.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace engine
