/*
 * Reports whether a screen point lies within a live, active target's rectangle; without such a
 * rectangle, nothing passes.
 */
#include "engine/ui/TouchHole.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool TouchHole::passes(Vector2 screen) const {
    GameObject* t = target_.get();
    if (!t || !t->alive() || !t->activeInHierarchy()) return false;
    auto r = screenRect(*t);
    return r && r->contains(screen);
}

}  // namespace engine
