#pragma once
// A touch blocker with one way through. The object's raycast graphic takes touches everywhere
// except over the target's rectangle; there the touch goes to whatever lies below, as if the
// blocker were not there. A pointed tutorial step uses it so the player can press only the
// button it points at. With no live, active target the blocker blocks everywhere.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class TouchHole : public Component {
public:
    void setTarget(GameObject* target) { target_ = target; }
    GameObject* target() const { return target_.get(); }
    // Whether a touch at this screen point passes through the blocker.
    bool passes(Vector2 screen) const;

private:
    Weak<GameObject> target_;
};

}  // namespace engine
