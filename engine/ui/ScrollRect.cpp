/*
 * Keeps a content object placed against its viewport according to one stored position between 0
 * and 1. Drags, the linked bar and calls from code meet in setPosition, which clamps and stores
 * the value, moves the content through place() and then informs the bar and the handlers. place()
 * also records the content's id and both heights, which lateUpdate compares to decide whether to
 * place again. Rectangles are measured in screen pixels with y growing upwards, while the content
 * moves in its parent's local units.
 */
#include "engine/ui/ScrollRect.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
// Screen pixels per local unit of the object's space (canvas scale times the scales above).
float pixelsPerUnit(const GameObject& object) {
    auto a = localToScreenPoint(object, {0, 0});
    auto b = localToScreenPoint(object, {0, 1});
    if (!a || !b) return 0;
    return b->y - a->y;
}
}  // namespace

GameObject* ScrollRect::content() const { return content_.get(); }
Scrollbar* ScrollRect::verticalScrollbar() const { return scrollbar_.get(); }

GameObject* ScrollRect::viewport() const {
    if (GameObject* v = viewport_.get()) return v;
    return gameObject();
}

void ScrollRect::setContent(GameObject* content) {
    content_ = content;
    place();
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
    scrollbar_ = bar;
    if (bar) {
        // The back link makes Scrollbar::setValue forward to this scroll view.
        bar->scrollRect = this;
        bar->setValueWithoutNotify(position_);
    }
}

void ScrollRect::awake() { linkByName(); }

void ScrollRect::linkByName() {
    if (!gameObject()) return;
    if (!content_.get() && !contentPath.empty())
        if (GameObject* c = gameObject()->find(contentPath)) setContent(c);
    if (!scrollbar_.get())
        if (GameObject* child = gameObject()->findChild("Scrollbar Vertical"))
            if (Scrollbar* bar = child->getComponent<Scrollbar>()) setVerticalScrollbar(bar);
}

void ScrollRect::setVerticalNormalizedPosition(float v) { setPosition(v); }

void ScrollRect::setPosition(float v) {
    v = math::clamp01(v);
    bool changed = v != position_;
    position_ = v;
    place();
    // The quiet setter is needed here: Scrollbar::setValue would call back into this method
    // without end.
    if (Scrollbar* bar = scrollbar_.get()) bar->setValueWithoutNotify(v);
    if (changed) {
        if (Scrollbar* bar = scrollbar_.get()) bar->onValueChanged.invoke(v);
        onValueChanged.invoke(v);
    }
}

void ScrollRect::place() {
    GameObject* c = content_.get();
    GameObject* v = viewport();
    if (!c || !v || !c->parent()) return;
    auto cr = screenRect(*c);
    auto vr = screenRect(*v);
    float ppu = pixelsPerUnit(*c->parent());
    if (!cr || !vr || ppu <= 0) return;
    float hidden = cr->height - vr->height;
    // With content 500 high in a view of 200, hidden is 300, and position 0.25 puts the content's
    // top 0.75 * 300 = 225 pixels above the view's top.
    float desiredTop = vr->yMax() + (hidden > 0 ? (1 - position_) * hidden : 0);
    float dy = (desiredTop - cr->yMax()) / ppu;
    Vector3 lp = c->localPosition();
    c->setLocalPosition({lp.x, lp.y + dy, lp.z});
    placedContent_ = c->id();
    placedContentHeight_ = cr->height;
    placedViewHeight_ = vr->height;
}

void ScrollRect::lateUpdate() {
    linkByName();  // parts built after the scroll view
    GameObject* c = content_.get();
    GameObject* v = viewport();
    if (!c || !v) return;
    auto [cr, vr] = screenRects(*c, *v);
    if (!cr || !vr) return;
    // A move of the content alone is not noticed, as just its id and the two heights are compared.
    if (c->id() != placedContent_ || cr->height != placedContentHeight_ || vr->height != placedViewHeight_) place();
}

void ScrollRect::onDrag(const PointerEvent& e) {
    if (!vertical) return;
    GameObject* c = content_.get();
    GameObject* v = viewport();
    if (!c || !v) return;
    auto cr = screenRect(*c);
    auto vr = screenRect(*v);
    if (!cr || !vr) return;
    float hidden = cr->height - vr->height;
    if (hidden <= 0) return;
    // Dragging up moves the content up, towards its bottom end.
    float top = cr->yMax() + e.delta.y;
    // The inverse of place(): with 300 hidden and the top 225 above the view, a drag of 30 up
    // gives 1 - 255 / 300 = 0.15. setPosition clamps drags past either end.
    setPosition(1 - (top - vr->yMax()) / hidden);
}

void ScrollRect::describe(nlohmann::json& out) const {
    out["scroll"] = position_;
    out["vertical"] = vertical;
}

}  // namespace engine
