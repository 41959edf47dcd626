/*
 * Turns presses and drags into values for a horizontal slider and a vertical scroll bar. In both,
 * a screen point becomes a share of the widget's rectangle and goes to the setter, which runs
 * handlers on a change. A slider owns its value, while a bar linked to a ScrollRect hands the new
 * value over and gets it back through setValueWithoutNotify.
 */
#include "engine/ui/Slider.h"

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so a range given as 10 to 0 works too.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = static_cast<float>(text::roundHalfEven(v));
    return v;
}

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    setValue(value_);
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    if (c == value_) return;
    value_ = c;
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

// An empty range reads 0 instead of dividing by zero.
float Slider::normalizedValue() const { return max_ == min_ ? 0 : (value_ - min_) / (max_ - min_); }

void Slider::setFromScreen(Vector2 screen) {
    if (!isInteractable() || !gameObject()) return;
    auto r = screenRect(*gameObject());
    if (!r || r->width <= 0) return;
    setNormalizedValue(math::clamp01((screen.x - r->x) / r->width));
}

void Slider::onPointerDown(const PointerEvent& e) { setFromScreen(e.position); }
void Slider::onDrag(const PointerEvent& e) { setFromScreen(e.position); }

void Slider::describe(nlohmann::json& out) const {
    out["value"] = value_;
    out["min"] = min_;
    out["max"] = max_;
    out["interactable"] = isInteractable();
}

void Scrollbar::setValue(float v) {
    v = math::clamp01(v);
    // Links now rather than at the end of the frame, because linking overwrites the bar's value
    // with the scroll position and this value would be lost.
    if (!scrollRect.get() && gameObject() && gameObject()->parent())
        if (ScrollRect* s = gameObject()->parent()->getComponent<ScrollRect>(); s && !s->verticalScrollbar())
            if (gameObject()->name() == "Scrollbar Vertical") s->setVerticalScrollbar(this);
    if (ScrollRect* s = scrollRect.get()) {
        // ScrollRect::setPosition also fires this bar's onValueChanged.
        s->setVerticalNormalizedPosition(v);  // moves the content and sets our value back
        return;
    }
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(value_);
}

void Scrollbar::setFromScreen(Vector2 screen) {
    if (!isInteractable() || !gameObject()) return;
    auto r = screenRect(*gameObject());
    if (!r || r->height <= 0) return;
    setValue(math::clamp01((screen.y - r->y) / r->height));
}

void Scrollbar::onPointerDown(const PointerEvent& e) { setFromScreen(e.position); }
void Scrollbar::onDrag(const PointerEvent& e) { setFromScreen(e.position); }

void Scrollbar::describe(nlohmann::json& out) const {
    out["value"] = value_;
    out["interactable"] = isInteractable();
}

}  // namespace engine
