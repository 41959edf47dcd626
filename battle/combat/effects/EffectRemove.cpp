/*
 * Hands pooled objects back to the pool, at once or at the end of a timed sequence. The timed
 * returns wait in a named call or a routine on the object itself, and all end in RemoveObject,
 * which parks the object through ReturnToEffectPool. CollRemove stands apart: it only switches the
 * collider off and returns nothing.
 */
#include "battle/combat/effects/EffectRemove.h"

#include "battle/combat/ObjectPool.h"
#include "battle/field/BattleNames.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;

GameObject* EffectPoolParking(engine::World& world) {
    // Looked up once per battle: the battle scene keeps its parking object for its whole life.
    static engine::Weak<GameObject> parking;
    static engine::Weak<ObjectPool> parkingOf;
    ObjectPool* pool = ObjectPool::Instance(world);
    // The cached object counts only for the pool it was looked up with. Another pool, or a
    // destroyed parking object, forces a new search, so a later battle does not get an earlier
    // one's parking object.
    if (parkingOf.get() != pool || !parking.get()) {
        parking = world.find(battle_names::EffectPool);
        parkingOf = pool;
    }
    return parking.get();
}

bool ReturnToEffectPool(engine::World& world, GameObject* obj) {
    if (!obj) return false;
    ObjectPool* pool = ObjectPool::Instance(world);
    if (!pool) return false;
    return pool->PushToPool(obj->name(), obj, EffectPoolParking(world));
}

// invoke finds its target by these strings, so each must match the name passed to invoke below.
EffectRemove::EffectRemove() {
    bindMethod("RemoveObject", [this] { RemoveObject(); });
    bindMethod("CollRemove2", [this] { CollRemove2(); });
    bindMethod("Skill10_delay2", [this] { Skill10_delay2(); });
}

EffectRemove* EffectRemove::On(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* r = obj->getComponent<EffectRemove>()) return r;
    return obj->addComponent<EffectRemove>();
}

void EffectRemove::RemoveObjectTime(float time) { invoke("RemoveObject", time); }

void EffectRemove::RemoveObject() { ReturnToEffectPool(world(), gameObject()); }

void EffectRemove::RemoveObjectTime_Coll(float time) { startRoutine(RemoveObjectTime_CollRoutine(time)); }

engine::Routine EffectRemove::RemoveObjectTime_CollRoutine(float time) {
    co_await engine::wait::seconds(time);
    gameObject()->setPosition(kParkedFarPosition);
    // The whole return takes `time` + 1 seconds: a call with 2 parks the object at 3 s.
    invoke("RemoveObject", 1);
}

void EffectRemove::CollRemove(float time) { invoke("CollRemove2", time); }

void EffectRemove::CollRemove2() {
    if (auto* c = gameObject()->getComponent<engine::Collider>()) c->setEnabled(false);
}

void EffectRemove::Skill10_Code(float time, float dtime) { startRoutine(Skill10_delay(time, dtime)); }

engine::Routine EffectRemove::Skill10_delay(float time, float dtime) {
    co_await engine::wait::seconds(time);
    gameObject()->setLocalPosition({0, -1000, 0});
    invoke("Skill10_delay2", dtime);
}

void EffectRemove::Skill10_delay2() { RemoveObject(); }
