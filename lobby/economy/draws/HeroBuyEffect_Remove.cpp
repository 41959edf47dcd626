/*
 * Binds the removal under a name on waking, so the timed invoke can find and run it.
 */
#include "lobby/economy/draws/HeroBuyEffect_Remove.h"

#include "engine/scene/World.h"

void HeroBuyEffect_Remove::awake() { bindMethod("RemoveObject", [this] { RemoveObject(); }); }

void HeroBuyEffect_Remove::RemoveObjectTime(float time) { invoke("RemoveObject", time); }

void HeroBuyEffect_Remove::RemoveObject() { world().destroy(gameObject()); }
