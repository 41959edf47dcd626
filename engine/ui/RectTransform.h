#pragma once
// The rectangle of a widget inside its parent, and the maths from widget space to the screen.
//
// Each widget object may carry a RectTransform: anchors (min/max, fractions of the parent's
// rectangle), a pivot (fraction of its own rectangle), and a size delta (its size beyond the
// distance between the anchors). The object's local position is the position of its pivot
// relative to the parent's pivot, in canvas units, so tweens and code that move the object's
// local position move the widget. The anchored position is the same position measured from the
// anchors instead, as layouts usually write it.
//
// An object under a canvas without a RectTransform counts as one that fills its parent (anchors
// 0..1, no size delta, centred pivot). Local scale applies around the pivot; rotation is ignored
// by this maths (spinning icons still hit-test as their unrotated rectangle).

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    // Both read and write the object's local position.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);
    // Size of the rectangle in canvas units (needs the parent's size, so the object must be
    // under a canvas; otherwise the size delta).
    Vector2 size() const;
    // Sets the size delta so that the rectangle gets this size along the axes.
    void setSize(Vector2 size);
    void setSizeX(float width);
    void setSizeY(float height);

    void describe(nlohmann::json& out) const override;
};

// The RectTransform of an object, or nullptr.
RectTransform* rectTransformOf(const GameObject& object);
// The RectTransform of an object, added (with the defaults) when missing.
RectTransform& ensureRectTransform(GameObject& object);

// The canvas that draws the object: the outermost Canvas on it or its ancestors.
Canvas* rootCanvasOf(const GameObject& object);

// The object's rectangle in its own space (origin at its pivot), in canvas units.
std::optional<Rect> localRect(const GameObject& object);
// For layouts, which read and size every child of one object: given the parent's localRect, the
// child's localRect (the same rectangle, without walking up to the canvas again), and setSize.
Rect childLocalRect(const GameObject& child, const Rect& parentRect);
void setSizeInParent(RectTransform& rt, Vector2 size, const Rect& parentRect);
// The object's rectangle on the screen, in pixels (origin bottom left).
std::optional<Rect> screenRect(const GameObject& object);
// The screen rectangles of two objects at once, from one walk up when the second is an ancestor
// of the first (a scroll view's content and viewport, every frame).
std::pair<std::optional<Rect>, std::optional<Rect>> screenRects(const GameObject& inner, const GameObject& outer);
// A screen point in the object's own space (origin at its pivot); for a canvas, its centre.
// Badges and health bars that follow actors project the actor to the screen with the camera,
// then place themselves at the point this gives for their parent.
std::optional<Vector2> screenToLocalPoint(const GameObject& object, Vector2 screen);
// screenToLocalPoint for many points into one object (every health bar of a frame into their
// canvas): the canvas and the levels down to the object are read once. It holds while none of
// them moves or rescales and the screen keeps its size.
class ScreenToLocalMap {
public:
    // nullopt when the object is not under a canvas.
    static std::optional<ScreenToLocalMap> of(const GameObject& object);
    std::optional<Vector2> operator()(Vector2 screen) const {
        if (flat_) return std::nullopt;
        // The same steps as screenToLocalPoint, so the points are the same to the bit.
        Vector2 p = screen / scaleFactor_ - canvasSize_ / 2;
        for (size_t i = 0; i < levels_; ++i) {
            const Level& l = level(i);
            p = p - l.position;
            p = {p.x / l.scale.x, p.y / l.scale.y};
        }
        return p;
    }
    // Maps every point as `other` does: the same canvas scale and size and the same levels, to the bit.
    bool sameAs(const ScreenToLocalMap& other) const;

private:
    struct Level {
        Vector2 position, scale;
    };
    const Level& level(size_t i) const { return i < kNear ? near_[i] : far_[i - kNear]; }
    float scaleFactor_ = 1;
    Vector2 canvasSize_;
    bool flat_ = false;  // a level with no width or height: no point maps into it
    // From just below the canvas down to the object. A map is made every frame for the bars and
    // badges, so the few levels of a widget tree live in place; deeper trees go on in a vector.
    static constexpr size_t kNear = 8;
    size_t levels_ = 0;
    std::array<Level, kNear> near_;
    std::vector<Level> far_;
};
// A point of the object's own space on the screen.
std::optional<Vector2> localToScreenPoint(const GameObject& object, Vector2 local);

namespace detail {
// The walks up to the canvas behind all of the above are remembered per object and checked
// level by level before use; tests drop them to compare with fresh walks.
void forgetRememberedChains();
}  // namespace detail

}  // namespace engine
