#pragma once
// The battle's item bag: the record on each bag slot, and a picture that follows the finger
// while it is dragged.

#include "engine/input/Input.h"
#include "engine/ui/Widget.h"

// One slot of the bag: the item id it holds and whether it holds one. A widget that takes no
// touch itself.
class ItemInfo : public engine::WidgetBehaviour {
public:
    int ID = 0;
    bool SlotCheck = false;
};

// While its object is dragged it stands at the finger's screen point; its other pointer
// notifications do nothing. No shipped object carries it: the bag's items stay where they are.
class ItemDrag : public engine::WidgetBehaviour {
public:
    bool handlesPointer(engine::PointerKind k) const override;
    void onDrag(const engine::PointerEvent& e) override;
};
