#pragma once
// Pointer handlers bound in code on any widget object:
//   trigger->pointerUp.add([this](const PointerEvent&) { cardReleased(); });
// A trigger takes every pointer event that reaches its object, whether a handler is bound or not.

#include "engine/input/Input.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/Widget.h"

namespace engine {

class EventTrigger : public WidgetBehaviour {
public:
    UiEvent<const PointerEvent&> pointerDown;
    UiEvent<const PointerEvent&> pointerUp;
    UiEvent<const PointerEvent&> drag;
    UiEvent<const PointerEvent&> endDrag;

    bool handlesPointer(PointerKind k) const override;
    void onPointerDown(const PointerEvent& e) override { pointerDown.invoke(e); }
    void onPointerUp(const PointerEvent& e) override { pointerUp.invoke(e); }
    void onDrag(const PointerEvent& e) override { drag.invoke(e); }
    void onEndDrag(const PointerEvent& e) override { endDrag.invoke(e); }
};

}  // namespace engine
