#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<GameObject*> activeChildren(const GameObject& o) {
    std::vector<GameObject*> out;
    for (auto& c : o.children())
        if (c->alive() && c->activeSelf()) out.push_back(c.get());
    return out;
}

// Fractions of the free space left of and above the block for an alignment.
Vector2 alignmentFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

}  // namespace

void LayoutGroup::placeChild(GameObject& child, float x, float y) const {
    if (auto group = localRect(*gameObject())) placeChild(child, x, y, *group);
}

void LayoutGroup::placeChild(GameObject& child, float x, float y, const Rect& group) const {
    auto own = localRect(child);
    if (!own) return;
    // own.x / own.yMax are the offsets from the child's pivot to its left and top edges. A
    // child's scale is left out, so a popping cell grows around its place.
    float lx = group.x + x - own->x;
    float ly = group.yMax() - y - own->yMax();
    child.setLocalPosition({lx, ly, child.localPosition().z});
}

void GridLayoutGroup::applyLayout() {
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    std::vector<GameObject*> kids = activeChildren(*self);
    if (kids.empty()) return;
    int n = static_cast<int>(kids.size());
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
        RectTransform& rt = ensureRectTransform(*kids[i]);
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = cellSize;
        int col = i % columns, row = i / columns;
        placeChild(*kids[i], startX + col * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y), *rect);
    }
}

void LineLayoutGroup::applyLayout() {
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    std::vector<GameObject*> kids = activeChildren(*self);
    if (kids.empty()) return;
    float availW = rect->width - padding.left - padding.right;
    float availH = rect->height - padding.top - padding.bottom;
    std::vector<Vector2> sizes;
    float total = 0;
    for (GameObject* k : kids) {
        if (controlChildCrossSize) {
            RectTransform& rt = ensureRectTransform(*k);
            if (vertical_) rt.setSizeX(availW);
            else rt.setSizeY(availH);
        }
        auto r = localRect(*k);
        Vector2 s = r ? Vector2{r->width, r->height} : Vector2{};
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    total += spacing * (kids.size() - 1);
    Vector2 f = alignmentFractions(childAlignment);
    float along = vertical_ ? padding.top + (availH - total) * f.y : padding.left + (availW - total) * f.x;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        if (vertical_) {
            placeChild(*kids[i], padding.left + (availW - s.x) * f.x, along, *rect);
            along += s.y + spacing;
        } else {
            placeChild(*kids[i], along, padding.top + (availH - s.y) * f.y, *rect);
            along += s.x + spacing;
        }
    }
}

}  // namespace engine
