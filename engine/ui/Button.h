#pragma once
// Buttons and toggles. Handlers are bound in code:
//   button->onClick.add([this, num] { pauseAfterButtonTouch(num); });
// A click fires when the press is released over the same button (the driver's "tap PATH" clicks
// it directly); nothing fires while the button is not interactable.

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void onPointerClick(const PointerEvent&) override;
    void describe(nlohmann::json& out) const override;
};

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the state and calls the handlers when it changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void onPointerClick(const PointerEvent&) override;
    void describe(nlohmann::json& out) const override;

private:
    bool isOn_ = false;
};

}  // namespace engine
