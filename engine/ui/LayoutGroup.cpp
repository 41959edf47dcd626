/*
 * Places a group's active children in a grid or a line, and skips the work in frames where nothing
 * it depends on has changed. A pass drops the last record, measures the group, collects the
 * children, computes positions from the top-left corner and ends by recording the result with
 * rememberPass(). lateUpdate() compares that record with the present state and calls applyLayout()
 * only when they differ. The scratch lists serve one pass at a time and are refilled by the next.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/SameBits.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Fractions of the free space left of and above the block for an alignment.
Vector2 alignmentFractions(TextAnchor a) {
    // Relies on the enum's order, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1.0 across
    // and 5 / 3 = 1 gives 0.5 down.
    int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Comparing bits instead of values makes 0.0 and -0.0 count as a change, while a NaN with the same
// bits counts as unchanged.
uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t bits(Vector2 v) { return std::bit_cast<uint64_t>(v); }
uint64_t bitsXY(Vector3 v) { return bits(Vector2{v.x, v.y}); }

bool sameRect(const Rect& a, const Rect& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.width, b.width) && sameBits(a.height, b.height);
}

}  // namespace

void LayoutGroup::lateUpdate() {
    if (passStillHolds()) return;
    applyLayout();
}

bool LayoutGroup::passStillHolds() const {
    const GameObject* self = gameObject();
    if (!remembered_ || !self || settings() != placedSettings_) return false;
    auto rect = localRect(*self);
    if (!rect || !sameRect(*rect, placedIn_)) return false;
    size_t k = 0;
    for (const auto& c : self->children()) {
        if (!c->alive() || !c->activeSelf()) continue;
        // There are more active children than were recorded. The test also keeps the index inside
        // placed_.
        if (k == placed_.size()) return false;
        const Placed& p = placed_[k++];
        // The same object with the same components still has the same first RectTransform.
        if (c->id() != p.id || c->componentsVersion() != p.components) return false;
        if (const RectTransform* rt = p.rect) {
            const uint64_t moved = (bits(rt->anchorMin) ^ p.anchorMin) | (bits(rt->anchorMax) ^ p.anchorMax) |
                                   (bits(rt->pivot) ^ p.pivot) | (bits(rt->sizeDelta) ^ p.sizeDelta);
            if (moved != 0) return false;
        }
        if (bitsXY(c->localPosition()) != p.atXY) return false;
    }
    // A smaller count means that a recorded child at the end has gone or is now inactive.
    return k == placed_.size();
}

void LayoutGroup::rememberPass(const Rect& group, bool settled) {
    placed_.clear();
    // An unsettled pass leaves no valid record, so the next lateUpdate() lays out again.
    remembered_ = settled;
    if (!settled) return;
    for (GameObject* k : kids_) {
        const RectTransform* rt = rectTransformOf(*k);
        Placed& p = placed_.emplace_back(Placed{k->id(), k->componentsVersion(), rt, 0, 0, 0, 0, bitsXY(k->localPosition())});
        if (rt) {
            p.anchorMin = bits(rt->anchorMin);
            p.anchorMax = bits(rt->anchorMax);
            p.pivot = bits(rt->pivot);
            p.sizeDelta = bits(rt->sizeDelta);
        }
    }
    placedIn_ = group;
    placedSettings_ = settings();
}

// Each field that applyLayout() reads needs a slot here, or a change to it would not trigger a new
// pass. Spare slots hold 0 so that whole arrays can be compared.
LayoutGroup::Settings GridLayoutGroup::settings() const {
    return {bits(padding.left),  bits(padding.right),  bits(padding.top),          bits(padding.bottom),
            static_cast<uint32_t>(childAlignment),     bits(cellSize.x),           bits(cellSize.y),
            bits(spacing.x),     bits(spacing.y),      static_cast<uint32_t>(constraint),
            static_cast<uint32_t>(constraintCount),    0};
}

LayoutGroup::Settings LineLayoutGroup::settings() const {
    return {bits(padding.left), bits(padding.right), bits(padding.top), bits(padding.bottom),
            static_cast<uint32_t>(childAlignment), bits(spacing), controlChildCrossSize, vertical_, 0, 0, 0, 0};
}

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
    // Layout y runs down from the group's top while local y runs up. With the group's top at 150,
    // y = 10 and a child whose top edge is 20 above its pivot, the pivot lands at 150 - 10 - 20 =
    // 120.
    float ly = group.yMax() - y - own.yMax();
    child.setLocalPosition({lx, ly, child.localPosition().z});
}

void GridLayoutGroup::applyLayout() {
    // Done first, so a pass that returns early for lack of an object or a rectangle leaves no
    // record that could be taken as current.
    forgetPass();
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    collectActiveChildren(*self);
    // An empty group counts as placed, so it is not laid out again each frame.
    if (kids_.empty()) return rememberPass(*rect, true);
    int n = static_cast<int>(kids_.size());
    float availW = rect->width - padding.left - padding.right;
    float availH = rect->height - padding.top - padding.bottom;
    int columns = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
        case Constraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            columns = (n + rows - 1) / rows;
            break;
        }
        case Constraint::Flexible:
            // n columns need n cells and n - 1 gaps, so one gap is added to the width before
            // dividing. A width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The
            // 0.001 keeps a rounding error from losing a column that just fits, and a step of zero
            // or less puts all children in one row.
            columns = cellSize.x + spacing.x > 0
                          ? static_cast<int>(std::floor((availW + spacing.x + 0.001f) / (cellSize.x + spacing.x)))
                          : n;
            break;
    }
    // At least 1, so the division below is valid, and at most n, so alignment uses filled columns
    // only: 2 children under a column count of 5 are aligned as a block of 2.
    columns = std::clamp(columns, 1, n);
    int rows = (n + columns - 1) / columns;
    float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    Vector2 f = alignmentFractions(childAlignment);
    // The free space is negative when the block is wider than the group. A centred block then
    // overflows equally on both sides, and a right-aligned one overflows to the left.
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
    // Every size it writes is a setting, so a second pass would write the same.
    rememberPass(*rect, true);
}

void LineLayoutGroup::applyLayout() {
    forgetPass();
    GameObject* self = gameObject();
    if (!self) return;
    auto rect = localRect(*self);
    if (!rect) return;
    collectActiveChildren(*self);
    if (kids_.empty()) return rememberPass(*rect, true);
    float availW = rect->width - padding.left - padding.right;
    float availH = rect->height - padding.top - padding.bottom;
    rects_.clear();
    float total = 0;
    bool settled = true;
    for (GameObject* k : kids_) {
        if (controlChildCrossSize) {
            RectTransform& rt = ensureRectTransform(*k);
            Rect now = childLocalRect(*k, *rect);
            if (vertical_) setSizeInParent(rt, {availW, now.height}, *rect);
            else setSizeInParent(rt, {now.width, availH}, *rect);
            // Sizing goes through the parent's size and back, so the size along the line can
            // come out a last bit off what it was; the next pass would then write another.
            const Vector2 written = rt.sizeDelta;
            const Rect again = childLocalRect(*k, *rect);
            if (vertical_) setSizeInParent(rt, {availW, again.height}, *rect);
            else setSizeInParent(rt, {again.width, availH}, *rect);
            // The second sizing is a trial of what the next frame would write. Any difference in
            // bits marks the whole pass as unsettled, and the first size delta is put back either
            // way.
            settled = settled && sameBits(rt.sizeDelta, written);
            rt.sizeDelta = written;
        }
        const Rect& r = rects_.emplace_back(childLocalRect(*k, *rect));
        total += vertical_ ? r.height : r.width;
    }
    // kids_ is not empty here, so the unsigned size() - 1 cannot wrap. Heights of 30, 40 and 50
    // with a spacing of 10 make 140; with 200 available and a middle alignment, the first child
    // starts 30 below the top padding.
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
    rememberPass(*rect, settled);
}

}  // namespace engine
