#include "engine/ui/RectTransform.h"

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

struct RectParams {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
};

RectParams paramsOf(const GameObject& o) {
    RectParams p;
    if (const RectTransform* rt = rectTransformOf(o)) {
        p.anchorMin = rt->anchorMin;
        p.anchorMax = rt->anchorMax;
        p.pivot = rt->pivot;
        p.sizeDelta = rt->sizeDelta;
    }
    return p;
}

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The objects from `o` up to (not including) the root canvas object, bottom first. Bars, badges
// and layouts ask for chains every frame, and widget trees are shallow, so the levels live on
// the stack; deeper trees go on in a vector.
class Chain {
public:
    const Canvas* canvas = nullptr;

    size_t size() const { return count_; }
    const GameObject* operator[](size_t i) const { return i < kNear ? near_[i] : far_[i - kNear]; }
    void push_back(const GameObject* o) {
        if (count_ < kNear) near_[count_] = o;
        else far_.push_back(o);
        ++count_;
    }

private:
    static constexpr size_t kNear = 16;
    std::array<const GameObject*, kNear> near_{};
    size_t count_ = 0;
    std::vector<const GameObject*> far_;
};

std::optional<Chain> chainOf(const GameObject& o) {
    Chain c;
    c.canvas = rootCanvasOf(o);
    if (!c.canvas) return std::nullopt;
    const GameObject* canvasObject = c.canvas->gameObject();
    for (const GameObject* cur = &o; cur && cur != canvasObject; cur = cur->parent()) c.push_back(cur);
    return c;
}

struct SizePivot {
    Vector2 size, pivot;
};

// Size and pivot of `o`, worked out from the canvas down through every level.
SizePivot sizeTopDown(const Chain& c) {
    SizePivot out{c.canvas->size(), {0.5f, 0.5f}};
    for (size_t i = c.size(); i-- > 0;) {
        RectParams p = paramsOf(*c[i]);
        out = {mul(out.size, p.anchorMax - p.anchorMin) + p.sizeDelta, p.pivot};
    }
    return out;
}

std::optional<SizePivot> sizePivotOf(const GameObject& o) {
    auto c = chainOf(o);
    if (!c) return std::nullopt;
    return sizeTopDown(*c);
}

Vector2 anchorReference(const GameObject& o) {
    const GameObject* parent = o.parent();
    if (!parent) return {};
    auto sp = sizePivotOf(*parent);
    if (!sp) return {};
    RectParams p = paramsOf(o);
    Vector2 parentMin = -mul(sp->pivot, sp->size);
    Vector2 t = p.anchorMin + mul(p.anchorMax - p.anchorMin, p.pivot);
    return parentMin + mul(sp->size, t);
}

Vector2 parentSizeOf(const GameObject& o) {
    if (!o.parent()) return {};
    auto sp = sizePivotOf(*o.parent());
    return sp ? sp->size : Vector2{};
}

}  // namespace

RectTransform* rectTransformOf(const GameObject& object) { return object.getComponent<RectTransform>(); }

RectTransform& ensureRectTransform(GameObject& object) {
    if (RectTransform* rt = rectTransformOf(object)) return *rt;
    return *object.addComponent<RectTransform>();
}

Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

Vector2 RectTransform::anchoredPosition() const {
    if (!gameObject()) return {};
    return Vector2(gameObject()->localPosition()) - anchorReference(*gameObject());
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    GameObject* o = gameObject();
    if (!o) return;
    Vector2 local = p + anchorReference(*o);
    o->setLocalPosition({local.x, local.y, o->localPosition().z});
}

Vector2 RectTransform::size() const {
    if (!gameObject()) return sizeDelta;
    auto sp = sizePivotOf(*gameObject());
    return sp ? sp->size : sizeDelta;
}

void RectTransform::setSize(Vector2 s) {
    Vector2 parent = gameObject() ? parentSizeOf(*gameObject()) : Vector2{};
    sizeDelta = s - mul(parent, anchorMax - anchorMin);
}

void RectTransform::setSizeX(float width) { setSize({width, size().y}); }
void RectTransform::setSizeY(float height) { setSize({size().x, height}); }

void RectTransform::describe(nlohmann::json& out) const {
    Vector2 s = size();
    out["size"] = {s.x, s.y};
    Vector2 a = anchoredPosition();
    out["anchoredPosition"] = {a.x, a.y};
}

std::optional<Rect> localRect(const GameObject& object) {
    auto sp = sizePivotOf(object);
    if (!sp) return std::nullopt;
    Vector2 min = -mul(sp->pivot, sp->size);
    return Rect(min.x, min.y, sp->size.x, sp->size.y);
}

std::optional<Vector2> localToScreenPoint(const GameObject& object, Vector2 local) {
    auto c = chainOf(object);
    if (!c) return std::nullopt;
    Vector2 p = local;
    for (size_t i = 0; i < c->size(); ++i) {
        const GameObject* o = (*c)[i];
        Vector3 s = o->localScale();
        p = Vector2(o->localPosition()) + Vector2{s.x * p.x, s.y * p.y};
    }
    return c->canvas->canvasLocalToScreen(p);
}

std::optional<Vector2> screenToLocalPoint(const GameObject& object, Vector2 screen) {
    auto c = chainOf(object);
    if (!c) return std::nullopt;
    Vector2 p = c->canvas->screenToCanvasLocal(screen);
    for (size_t i = c->size(); i-- > 0;) {
        const GameObject* level = (*c)[i];
        Vector3 s = level->localScale();
        if (s.x == 0 || s.y == 0) return std::nullopt;
        p = p - Vector2(level->localPosition());
        p = {p.x / s.x, p.y / s.y};
    }
    return p;
}

std::optional<ScreenToLocalMap> ScreenToLocalMap::of(const GameObject& object) {
    auto c = chainOf(object);
    if (!c) return std::nullopt;
    ScreenToLocalMap map;
    map.scaleFactor_ = c->canvas->scaleFactor();
    map.canvasSize_ = c->canvas->size();
    map.levels_.reserve(c->size());
    for (size_t i = c->size(); i-- > 0;) {
        const GameObject* level = (*c)[i];
        Vector3 s = level->localScale();
        if (s.x == 0 || s.y == 0) map.flat_ = true;
        map.levels_.push_back({Vector2(level->localPosition()), {s.x, s.y}});
    }
    return map;
}

std::optional<Vector2> ScreenToLocalMap::operator()(Vector2 screen) const {
    if (flat_) return std::nullopt;
    // The same steps as screenToLocalPoint, so the points are the same to the bit.
    Vector2 p = screen / scaleFactor_ - canvasSize_ / 2;
    for (const Level& l : levels_) {
        p = p - l.position;
        p = {p.x / l.scale.x, p.y / l.scale.y};
    }
    return p;
}

std::optional<Rect> screenRect(const GameObject& object) {
    auto r = localRect(object);
    if (!r) return std::nullopt;
    auto a = localToScreenPoint(object, {r->x, r->y});
    auto b = localToScreenPoint(object, {r->xMax(), r->yMax()});
    if (!a || !b) return std::nullopt;
    float x0 = std::min(a->x, b->x), x1 = std::max(a->x, b->x);
    float y0 = std::min(a->y, b->y), y1 = std::max(a->y, b->y);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
