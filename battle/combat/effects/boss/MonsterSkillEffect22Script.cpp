#include "battle/combat/effects/boss/MonsterSkillEffect22Script.h"

#include "battle/combat/effects/EffectRemove.h"
#include "battle/field/GameScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Vector3;

void MonsterSkillEffect22Script::update() {
    engine::GameObject* target = Target.get();
    if (!target) return;
    engine::GameObject* self = gameObject();
    const Vector3 castle = target->position();
    const Vector3 aim = castle + Vector3{0, 0.2f, 0};
    self->setPosition(Vector3::moveTowards(self->position(), aim, 2 * world().time().deltaTime));
    if ((self->position() - castle).sqrMagnitude() <= 0.1f && !Check) {
        Check = true;
        if (GameSceneObject) GameSceneObject->Collision_MonsterAttackDamage(Damage, Monster.get());
        EffectRemove::On(self)->RemoveObjectTime(0.05f);
    }
}
