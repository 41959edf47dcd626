/*
 * Flies a shot towards the castle and deals its damage once on arrival. SetShooter notes which
 * life the shooter is in, and update compares that with the shooter's present state to decide
 * whether the hit still has an attacker. Without a target the shot stays where it is.
 */
#include "battle/combat/effects/boss/MonsterSkillEffect22Script.h"

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Vector3;

namespace {

// The monster's record sits on the parent of its model object.
MonsterInfo* RecordOf(engine::GameObject* model) {
    engine::GameObject* root = model ? model->parent() : nullptr;
    return root ? root->getComponent<MonsterInfo>() : nullptr;
}

}  // namespace

void MonsterSkillEffect22Script::SetShooter(engine::GameObject* model) {
    Monster = model;
    const MonsterInfo* info = RecordOf(model);
    MonsterGeneration = info ? info->DeathGeneration : 0;
}

void MonsterSkillEffect22Script::update() {
    engine::GameObject* target = Target.get();
    if (!target) return;
    engine::GameObject* self = gameObject();
    const Vector3 castle = target->position();
    const Vector3 aim = castle + Vector3{0, 0.2f, 0};
    self->setPosition(Vector3::moveTowards(self->position(), aim, 2 * world().time().deltaTime));
    // Distance is measured to the castle's own point, not to the aim 0.2 above it. At the aim the
    // square is 0.04, under the limit of 0.1, so a shot that gets there does hit.
    if ((self->position() - castle).sqrMagnitude() <= 0.1f && !Check) {
        // The shot remains active for another 0.05 s, and this flag keeps those frames from
        // hitting again.
        Check = true;
        engine::GameObject* shooter = Monster.get();
        const MonsterInfo* info = RecordOf(shooter);
        const bool sameLife = shooter && shooter->activeInHierarchy() && info && info->Hp > 0 &&
                              info->DeathGeneration == MonsterGeneration;
        if (GameSceneObject) GameSceneObject->Collision_MonsterAttackDamage(Damage, sameLife ? shooter : nullptr);
        EffectRemove::On(self)->RemoveObjectTime(0.05f);
    }
}
