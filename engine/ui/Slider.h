#pragma once
// Sliders (loading bars, health bars, quest progress) and scroll bars.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class ScrollRect;

class Slider : public Selectable {
public:
    UiEvent<float> onValueChanged;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Sets the range; the value is clamped into it (handlers called if it changed).
    void setRange(float min, float max);
    float value() const { return value_; }
    // Clamped to the range (and rounded half to even with wholeNumbers); handlers run when the
    // value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

    bool handlesPointer(PointerKind k) const override { return k != PointerKind::Click; }
    // Pressing or dragging along the bar (left to right) moves the value.
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

private:
    float clampValue(float v) const;
    void setFromScreen(Vector2 screen);
    float min_ = 0, max_ = 1, value_ = 0;
};

// Value 0..1; the vertical bar of a scroll view reads 1 at the top and 0 at the bottom. Linked
// to a ScrollRect, setting either moves the other.
class Scrollbar : public Selectable {
public:
    UiEvent<float> onValueChanged;
    Weak<ScrollRect> scrollRect;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = math::clamp01(v); }

    bool handlesPointer(PointerKind k) const override { return k != PointerKind::Click; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void describe(nlohmann::json& out) const override;

private:
    void setFromScreen(Vector2 screen);
    float value_ = 1;
};

}  // namespace engine
