#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Fractions of the free space left of and above the block for an alignment.
Vector2 alignmentFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace

void LayoutGroup::collectActiveChildren(const GameObject& self) {
    kids_.clear();
    for (auto& c : self.children())
        if (c->alive() && c->activeSelf()) kids_.push_back(c.get());
}

void LayoutGroup::placeChild(GameObject& child, float x, float y) const {
    if (auto group = localRect(*gameObject())) placeChild(child, x, y, *group, childLocalRect(child, *group));
}

void LayoutGroup::placeChild(GameObject& child, float x, float y, const Rect& group, const Rect& own) {
    // own.x / own.yMax are the offsets from the child's pivot to its left and top edges. A
    // child's scale is left out, so a popping cell grows around its place.
    float lx = group.x + x - own.x;
    float ly = group.yMax() - y - own.yMax();
    child.setLocalPosition({lx, ly, child.localPosition().z});
}

void GridLayoutGroup::applyLayout() {
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    collectActiveChildren(*self);
    if (kids_.empty()) return;
    int n = static_cast<int>(kids_.size());
    float availW = rect->width - padding.left - padding.right;
    float availH = rect->height - padding.top - padding.bottom;
    int columns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
        case Constraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            columns = (n + rows - 1) / rows;
            break;
        }
        case Constraint::Flexible:
            columns = cellSize.x + spacing.x > 0
                          ? static_cast<int>(std::floor((availW + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
                          : n;
            break;
    }
    columns = std::clamp(columns, 1, n);
    int rows = (n + columns - 1) / columns;
    float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vector2 f = alignmentFractions(childAlignment);
    float startX = padding.left + (availW - blockW) * f.x;
    float startY = padding.top + (availH - blockH) * f.y;
    for (int i = 0; i < n; ++i) {
        GameObject& kid = *kids_[static_cast<size_t>(i)];
        RectTransform& rt = ensureRectTransform(kid);
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = cellSize;
        int col = i % columns, row = i / columns;
        placeChild(kid, startX + col * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y), *rect,
                   childLocalRect(kid, *rect));
    }
}

void LineLayoutGroup::applyLayout() {
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    collectActiveChildren(*self);
    if (kids_.empty()) return;
    float availW = rect->width - padding.left - padding.right;
    float availH = rect->height - padding.top - padding.bottom;
    rects_.clear();
    float total = 0;
    for (GameObject* k : kids_) {
        if (controlChildCrossSize) {
            RectTransform& rt = ensureRectTransform(*k);
            Rect now = childLocalRect(*k, *rect);
            if (vertical_) setSizeInParent(rt, {availW, now.height}, *rect);
            else setSizeInParent(rt, {now.width, availH}, *rect);
        }
        const Rect& r = rects_.emplace_back(childLocalRect(*k, *rect));
        total += vertical_ ? r.height : r.width;
    }
    total += spacing * (kids_.size() - 1);
    Vector2 f = alignmentFractions(childAlignment);
    float along = vertical_ ? padding.top + (availH - total) * f.y : padding.left + (availW - total) * f.x;
    for (size_t i = 0; i < kids_.size(); ++i) {
        const Rect& r = rects_[i];
        if (vertical_) {
            placeChild(*kids_[i], padding.left + (availW - r.width) * f.x, along, *rect, r);
            along += r.height + spacing;
        } else {
            placeChild(*kids_[i], along, padding.top + (availH - r.height) * f.y, *rect, r);
            along += r.width + spacing;
        }
    }
}

}  // namespace engine
