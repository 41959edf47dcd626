#pragma once
// Layout groups place the active children of their object, in child order, at the end of each
// frame (applyLayout() places them at once). Inactive children take no place, so hidden rows
// of a pooled list leave no gaps.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widget.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public WidgetBehaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void applyLayout() = 0;
    // Lays out again unless the last pass still holds (see passStillHolds).
    void lateUpdate() override;

protected:
    // Puts a child so that its rectangle's top-left corner is at (x, y) below and right of the
    // group's top-left corner.
    void placeChild(GameObject& child, float x, float y) const;
    // The same with the group's own rectangle and the child's already worked out: a layout
    // walks up to its canvas once a pass, not once per child.
    static void placeChild(GameObject& child, float x, float y, const Rect& group, const Rect& own);
    // Fills kids_ with the active children, in order.
    void collectActiveChildren(const GameObject& self);

    // Kept between passes so a pass every frame allocates nothing.
    std::vector<GameObject*> kids_;
    std::vector<Rect> rects_;

    // The settings a pass reads, as bits (each class its own, in a fixed order).
    using Settings = std::array<uint32_t, 12>;
    virtual Settings settings() const = 0;
    // Called by a pass that placed every active child: what it left, so the next frame can tell
    // whether a pass would change anything. `settled` is false when the pass's own sums would
    // not give the sizes it wrote once more (then every frame lays out again, as it must).
    void rememberPass(const Rect& group, bool settled);
    void forgetPass() { remembered_ = false; }

private:
    // True when this frame's pass would write exactly what the last one left: the group's
    // rectangle and settings, and the same active children in the same order, each with the same
    // components, rectangle settings and place (x, y), to the bit. A pass is a function of these,
    // and it leaves them as it finds them (it writes sizes only when its sums give them back), so
    // it would change nothing.
    bool passStillHolds() const;
    struct Placed {
        ObjectId id;
        uint64_t components;
        const RectTransform* rect;  // the child's first live one, or none
        // Its anchors, pivot and size delta, and the child's place in the group, as bits (a
        // pass keeps the child's depth, whatever it is).
        uint64_t anchorMin, anchorMax, pivot, sizeDelta, atXY;
    };
    std::vector<Placed> placed_;
    Rect placedIn_;
    Settings placedSettings_{};
    bool remembered_ = false;
};

// Cells of one size, left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void applyLayout() override;

protected:
    Settings settings() const override;
};

// Children stacked top to bottom (vertical) or left to right (horizontal), each at its own size.
class LineLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Stretch each child across the group (its width in a vertical group, height in a horizontal).
    bool controlChildCrossSize = false;
    void applyLayout() override;

protected:
    explicit LineLayoutGroup(bool vertical) : vertical_(vertical) {}
    Settings settings() const override;

private:
    bool vertical_;
};

class VerticalLayoutGroup : public LineLayoutGroup {
public:
    VerticalLayoutGroup() : LineLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LineLayoutGroup {
public:
    HorizontalLayoutGroup() : LineLayoutGroup(false) {}
};

}  // namespace engine
