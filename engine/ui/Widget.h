#pragma once
// Behaviours of the widget layer (buttons, sliders, scroll views, event triggers, ...). Each one
// says which pointer events it handles, so a touch finds its receiver the way it would in a
// layered interface: the nearest object, from the touched graphic upwards, that handles the event.
// A game behaviour that is not a widget is taken to handle every pointer event.

#include "engine/scene/Behaviour.h"

namespace engine {

enum class PointerKind { Down, Up, Click, Drag, EndDrag };

class WidgetBehaviour : public Behaviour {
public:
    virtual bool handlesPointer(PointerKind) const { return false; }
};

// A widget the player operates. A non-interactable one still takes the touch (a greyed-out
// button does not let a press through to what lies below) but does not act on it.
class Selectable : public WidgetBehaviour {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Interactable, active and enabled, and no canvas group above forbids it.
    bool isInteractable() const;

    bool handlesPointer(PointerKind k) const override {
        return k == PointerKind::Down || k == PointerKind::Up || k == PointerKind::Click;
    }

protected:
    bool interactable_ = true;
};

}  // namespace engine
