/*
 * Clicks on buttons and toggles reach their handlers only through isInteractable(), and describe()
 * reports that same test.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::isInteractable() const {
    // The group check comes last because it needs an object to climb from.
    return interactable_ && isActiveAndEnabled() && gameObject() && groupsAllowInteraction(*gameObject());
}

void Button::onPointerClick(const PointerEvent&) {
    if (isInteractable()) onClick.invoke();
}

void Button::describe(nlohmann::json& out) const { out["interactable"] = isInteractable(); }

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the handlers run, so they read the new state from isOn().
    isOn_ = on;
    onValueChanged.invoke(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::describe(nlohmann::json& out) const {
    out["isOn"] = isOn_;
    out["interactable"] = isInteractable();
}

}  // namespace engine
