#include "engine/ui/RectTransform.h"

#include <array>
#include <bit>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/SameBits.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

struct RectParams {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
};

// Without a RectTransform an object fills its parent.
RectParams paramsOf(const RectTransform* rt) {
    RectParams p;
    if (rt) {
        p.anchorMin = rt->anchorMin;
        p.anchorMax = rt->anchorMax;
        p.pivot = rt->pivot;
        p.sizeDelta = rt->sizeDelta;
    }
    return p;
}

RectParams paramsOf(const GameObject& o) { return paramsOf(rectTransformOf(o)); }

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The objects from `o` up to (not including) the root canvas object, bottom first, each with
// its RectTransform. Bars, badges and layouts ask for chains every frame, and widget trees are
// shallow, so the levels live on the stack; deeper trees go on in a vector.
class Chain {
public:
    struct Level {
        const GameObject* object;
        const RectTransform* rect;
    };
    const Canvas* canvas = nullptr;

    size_t size() const { return count_; }
    const GameObject* operator[](size_t i) const { return level(i).object; }
    const Level& level(size_t i) const { return i < kNear ? near_[i] : far_[i - kNear]; }
    void push_back(Level l) {
        if (count_ < kNear) near_[count_] = l;
        else far_.push_back(l);
        ++count_;
    }
    void truncate(size_t n) {
        if (n >= count_) return;
        count_ = n;
        far_.resize(n > kNear ? n - kNear : 0);
    }

private:
    static constexpr size_t kNear = 16;
    std::array<Level, kNear> near_;  // only the first count_ are ever read
    size_t count_ = 0;
    std::vector<Level> far_;
};

// What the last walk up from an object found at each level, to the top: the level's identity,
// its components' version, and its first live RectTransform and Canvas. Layouts, scroll views,
// bars and badges ask for the same few objects' chains every frame, and reading the components
// of every level is most of a walk. A remembered walk still holds when every level is the same
// object with the same components as then, and still live: a component that is added or
// removed moves its object's version, and a live object's listed components are live (a
// component is marked dead only as it is taken off, or with its whole object), so the first
// live RectTransform and Canvas of each level are the ones found before. Ids are never reused,
// so a freed object cannot pass for a remembered one.
struct RememberedChain {
    static constexpr size_t kLevels = 24;  // deeper chains are walked every time
    struct Level {
        ObjectId id;
        uint64_t version;
        const RectTransform* rect;
        const Canvas* canvas;
    };
    ObjectId bottom;
    size_t depth = 0;   // levels up to the top
    size_t below = 0;   // of them, those under the outermost canvas
    const Canvas* canvas = nullptr;
    std::array<Level, kLevels> levels;
};

// A few dozen objects ask every frame; one slot per id, the newest walk wins a shared slot. The
// engine runs on one thread, like the object table the ids come from.
std::array<RememberedChain, 64> rememberedChains;

// Walks up once more, checking the remembered levels, and fills the chain from them.
bool fromMemory(const GameObject& o, const RememberedChain& m, Chain& c) {
    size_t i = 0;
    for (const GameObject* cur = &o; cur; cur = cur->parent(), ++i) {
        if (i >= m.depth) return false;
        const RememberedChain::Level& l = m.levels[i];
        if (cur->id() != l.id || cur->componentsVersion() != l.version || !cur->alive()) return false;
        if (i < m.below) c.push_back({cur, l.rect});
    }
    if (i != m.depth) return false;
    c.canvas = m.canvas;
    return true;
}

// One walk to the top, reading each level's components once: every level goes on the chain with
// its first RectTransform, and the chain is cut back to the levels below the outermost canvas
// (the first Canvas of its object) once the top is reached. False when no canvas is above.
bool chainOf(const GameObject& o, Chain& c) {
    RememberedChain& m = rememberedChains[o.id().slot % rememberedChains.size()];
    if (m.bottom == o.id()) {
        if (fromMemory(o, m, c)) return c.canvas != nullptr;
        c.truncate(0);
        c.canvas = nullptr;
    }
    m.bottom = {};
    size_t below = 0, depth = 0;
    for (const GameObject* cur = &o; cur; cur = cur->parent(), ++depth) {
        const Canvas* canvas = nullptr;
        const RectTransform* rect = nullptr;
        for (const auto& comp : cur->components()) {
            if (!comp->alive()) continue;
            if (!canvas) canvas = comp->as<Canvas>();
            if (!rect) rect = comp->as<RectTransform>();
        }
        if (canvas) {
            c.canvas = canvas;
            below = c.size();
        }
        if (depth < RememberedChain::kLevels) m.levels[depth] = {cur->id(), cur->componentsVersion(), rect, canvas};
        c.push_back({cur, rect});
    }
    if (depth <= RememberedChain::kLevels) {
        m.bottom = o.id();
        m.depth = depth;
        m.below = c.canvas ? below : 0;
        m.canvas = c.canvas;
    }
    if (!c.canvas) return false;
    c.truncate(below);
    return true;
}

// The canvas's scale and size, read once for all the steps of one conversion. The arithmetic is
// that of Canvas::size and canvasLocalToScreen, so the points are the same to the bit.
struct CanvasFrame {
    float scale;
    Vector2 size;
    explicit CanvasFrame(const Canvas& canvas) : scale(canvas.scaleFactor()), size(canvas.screenSize() / scale) {}
    Vector2 toScreen(Vector2 local) const { return (local + size / 2) * scale; }
};

struct SizePivot {
    Vector2 size, pivot;
};

// One level down: the size and pivot of an object from its parent's size.
SizePivot levelBelow(Vector2 parentSize, const RectTransform* rt) {
    RectParams p = paramsOf(rt);
    return {mul(parentSize, p.anchorMax - p.anchorMin) + p.sizeDelta, p.pivot};
}

// Size and pivot of the chain's object at `from` (0, the bottom one, unless asked), worked out
// from the canvas down through every level.
SizePivot sizeTopDown(const Chain& c, Vector2 canvasSize, size_t from = 0) {
    SizePivot out{canvasSize, {0.5f, 0.5f}};
    for (size_t i = c.size(); i-- > from;) out = levelBelow(out.size, c.level(i).rect);
    return out;
}

std::optional<SizePivot> sizePivotOf(const GameObject& o) {
    Chain c;
    if (!chainOf(o, c)) return std::nullopt;
    return sizeTopDown(c, c.canvas->size());
}

Rect rectOf(const SizePivot& sp) {
    Vector2 min = -mul(sp.pivot, sp.size);
    return Rect(min.x, min.y, sp.size.x, sp.size.y);
}

// A point of the chain's object at `from` in canvas-local units.
Vector2 toCanvasLocal(const Chain& c, Vector2 local, size_t from = 0) {
    Vector2 p = local;
    for (size_t i = from; i < c.size(); ++i) {
        const GameObject* o = c[i];
        Vector3 s = o->localScale();
        p = Vector2(o->localPosition()) + Vector2{s.x * p.x, s.y * p.y};
    }
    return p;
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

void detail::forgetRememberedChains() { rememberedChains.fill({}); }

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
    return rectOf(*sp);
}

Rect childLocalRect(const GameObject& child, const Rect& parentRect) {
    return rectOf(levelBelow({parentRect.width, parentRect.height}, rectTransformOf(child)));
}

void setSizeInParent(RectTransform& rt, Vector2 size, const Rect& parentRect) {
    Vector2 parent{parentRect.width, parentRect.height};
    rt.sizeDelta = size - mul(parent, rt.anchorMax - rt.anchorMin);
}

std::optional<Vector2> localToScreenPoint(const GameObject& object, Vector2 local) {
    Chain c;
    if (!chainOf(object, c)) return std::nullopt;
    return CanvasFrame(*c.canvas).toScreen(toCanvasLocal(c, local));
}

std::optional<Vector2> screenToLocalPoint(const GameObject& object, Vector2 screen) {
    Chain c;
    if (!chainOf(object, c)) return std::nullopt;
    Vector2 p = c.canvas->screenToCanvasLocal(screen);
    for (size_t i = c.size(); i-- > 0;) {
        const GameObject* level = c[i];
        Vector3 s = level->localScale();
        if (s.x == 0 || s.y == 0) return std::nullopt;
        p = p - Vector2(level->localPosition());
        p = {p.x / s.x, p.y / s.y};
    }
    return p;
}

std::optional<ScreenToLocalMap> ScreenToLocalMap::of(const GameObject& object) {
    Chain c;
    if (!chainOf(object, c)) return std::nullopt;
    ScreenToLocalMap map;
    const CanvasFrame frame(*c.canvas);  // Canvas::scaleFactor and Canvas::size, read once
    map.scaleFactor_ = frame.scale;
    map.canvasSize_ = frame.size;
    map.levels_ = c.size();
    if (map.levels_ > kNear) map.far_.reserve(map.levels_ - kNear);
    for (size_t i = c.size(), k = 0; i-- > 0; ++k) {
        const GameObject* level = c[i];
        Vector3 s = level->localScale();
        if (s.x == 0 || s.y == 0) map.flat_ = true;
        const Level l{Vector2(level->localPosition()), {s.x, s.y}};
        if (k < kNear) map.near_[k] = l;
        else map.far_.push_back(l);
    }
    return map;
}

bool ScreenToLocalMap::sameAs(const ScreenToLocalMap& other) const {
    if (flat_ != other.flat_ || !sameBits(scaleFactor_, other.scaleFactor_) ||
        !sameBits(canvasSize_, other.canvasSize_) || levels_ != other.levels_)
        return false;
    for (size_t i = 0; i < levels_; ++i)
        if (!sameBits(level(i).position, other.level(i).position) || !sameBits(level(i).scale, other.level(i).scale))
            return false;
    return true;
}


namespace {
// The screen rectangle of the chain's object at `from`: one walk up serves the rectangle and
// both its corners.
Rect screenRectOf(const Chain& c, const CanvasFrame& frame, size_t from) {
    const Rect r = rectOf(sizeTopDown(c, frame.size, from));
    Vector2 a = frame.toScreen(toCanvasLocal(c, {r.x, r.y}, from));
    Vector2 b = frame.toScreen(toCanvasLocal(c, {r.xMax(), r.yMax()}, from));
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

std::optional<Rect> screenRect(const GameObject& object) {
    Chain c;
    if (!chainOf(object, c)) return std::nullopt;
    return screenRectOf(c, CanvasFrame(*c.canvas), 0);
}

std::pair<std::optional<Rect>, std::optional<Rect>> screenRects(const GameObject& inner, const GameObject& outer) {
    Chain c;
    if (!chainOf(inner, c)) return {std::nullopt, screenRect(outer)};
    const CanvasFrame frame(*c.canvas);
    const Rect in = screenRectOf(c, frame, 0);
    // The outer object's own walk would be the rest of this one.
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i] == &outer) return {in, screenRectOf(c, frame, i)};
    return {in, screenRect(outer)};
}

}  // namespace engine
