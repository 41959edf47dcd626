#pragma once
// Touches on widgets.
//
// Hit testing: of the widgets under a screen point, the topmost takes it: canvases by sorting
// order, then hierarchy order; inside a canvas, later siblings (and children over their parent)
// are on top. A widget takes touches when it has an enabled graphic with raycastTarget, or when
// it is a widget behaviour (button, slider, ...) on an object with no graphic at all. Inactive
// objects, disabled canvases and subtrees under a canvas group with blocksRaycasts=false are
// skipped, and so is a blocker with a TouchHole where the point lies over its hole's target.
//
// Delivery: the receiver of each event is the nearest object, from the hit one upwards within
// its canvas, that handles it (see Widget.h); its active behaviours get onPointerDown/Up at press
// and release, onPointerClick when the release is over the same receiver, and onDrag/onEndDrag
// once the touch moved 10 pixels. When a drag goes to another object than the press (a scroll
// view holding buttons), the press ends there and no click follows.
//
// World objects get no callbacks from here: the game reads Input (pointerOverWidget tells it a
// widget took the touch) and casts its own rays.

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/InputField.h"

namespace engine {

class GameObject;
class World;

// The topmost widget under the point, or nullptr.
GameObject* hitTestWidgets(World& world, Vector2 screen);

// Feeds the touch to Input, hit-tests, sets Input::setPointerOverWidget and delivers the pointer
// callbacks. phase: 0 down, 1 move, 2 up.
void routeTouch(World& world, Vector2 screen, int phase);
// The centre of the object's rectangle on the screen; nullopt when it is not under a canvas.
std::optional<Vector2> widgetScreenCenter(World& world, GameObject& object);

// Objects with an enabled graphic, back to front, for the front end to draw.
std::vector<GameObject*> widgetDrawOrder(World& world);

// The per-world state of the touch in progress and the focused text field.
class PointerRouter {
public:
    explicit PointerRouter(World& world) : world_(world) {}
    void route(Vector2 screen, int phase);
    InputField* focused() const { return focused_.get(); }
    void setFocused(InputField* field);
    static constexpr float kDragThreshold = 10;  // pixels

private:
    World& world_;
    Weak<GameObject> press_;      // receiver of down/up/click
    Weak<GameObject> pressHit_;   // the widget hit at the press
    Weak<GameObject> drag_;       // receiver of drag/endDrag once dragging
    bool pressing_ = false, dragging_ = false;
    Vector2 pressPosition_, lastPosition_;
    Weak<InputField> focused_;
};

}  // namespace engine
