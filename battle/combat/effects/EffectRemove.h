#pragma once
// Timed return of a pooled effect, skill object or projectile. Every step is a delayed call by
// name or a routine on this component, so it belongs to the object: parking the object (which
// deactivates it) drops whatever return was still pending, and the next use starts clean.

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class EffectRemove final : public engine::Behaviour {
public:
    EffectRemove();

    // Gives the object back after `time` seconds of game time.
    void RemoveObjectTime(float time);
    void RemoveObject();
    // Two-stage return: after `time` the object jumps far away, so every monster standing in its
    // collider gets its leave before the object is parked 1 s later.
    void RemoveObjectTime_Coll(float time);
    // Switches the collider off after `time`; the object stays in place and visible.
    void CollRemove(float time);
    void CollRemove2();
    // Hero 10's strike: after `time` it drops out of sight, and goes back `dtime` later.
    void Skill10_Code(float time, float dtime);
    void Skill10_delay2();

    // The component on `obj`, added when its template has none.
    static EffectRemove* On(engine::GameObject* obj);

private:
    engine::Routine RemoveObjectTime_CollRoutine(float time);
    engine::Routine Skill10_delay(float time, float dtime);
};

// Parks a pooled object under "EffectPool" by its own name; false (and the object left as it is)
// when no pool entry has that name.
bool ReturnToEffectPool(engine::World& world, engine::GameObject* obj);
// The battle's "EffectPool" parking object.
engine::GameObject* EffectPoolParking(engine::World& world);
