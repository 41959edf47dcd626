/*
 * Hangs a set of energy balls on a hero, turns them around it and works out the hit when one
 * touches a monster. ArtifactApply_HeroRotationWeapon takes the weapon from the pool and writes
 * the artifact values into its script, which turns the root in update and is read again by
 * ArtifactWeaponTouch. Those values are copied, so changed artifacts reach an existing weapon only
 * through another call.
 */
#include "battle/combat/artifacts/ArtifactWeapon.h"

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

const std::string kWeapon = "ArtifactEffect17";

}  // namespace

void ArtifactEffect17_Script::onEnable() {
    // The spin starts once, with the speed the weapon had then, and never stops.
    if (spinning_) return;
    spinning_ = true;
    // RotationSpeed is a factor on 120 degrees per second: an effect of 50 makes it 1.5, so 180.
    // It is read once here, and later changes to it do nothing.
    degreesPerSecond_ = 120 * RotationSpeed;
}

void ArtifactEffect17_Script::update() {
    const float step = degreesPerSecond_ * world().time().deltaTime;
    if (step != 0)
        gameObject()->setLocalRotation(gameObject()->localRotation() * engine::Quaternion::euler({0, step, 0}));
}

void GameScene::ArtifactApply_HeroRotationWeapon(HeroInfo* hero) {
    if (!ArtifactOn(e영웅주위로회전하는에너지볼공격력) || !hero || !hero->gameObject()) return;
    GameObject* root = hero->gameObject();
    // A weapon already on the hero is reused, so a repeated call refreshes its damage instead of
    // adding a second set of balls.
    GameObject* weapon = root->findChild(kWeapon);
    if (!weapon) {
        ObjectPool* pool = ObjectPool::Instance(world());
        weapon = pool ? pool->PopFromPool(kWeapon, root) : nullptr;
        auto* script = weapon ? weapon->getComponent<ArtifactEffect17_Script>() : nullptr;
        if (!script) {
            engine::logWarning("artifact", "회전 무기를 만들 수 없음");
            return;
        }
        // Has to be set before setActive below, because the first onEnable fixes the speed.
        script->RotationSpeed = 1 + ArtifactEffect(e에너지볼의회전속도증가) * 0.01f;
    }
    auto* script = weapon->getComponent<ArtifactEffect17_Script>();
    if (!script) return;
    weapon->setLocalScale(engine::Vector3::one());
    weapon->setLocalPosition({0, 0.3f, 0});
    weapon->setActive(true);
    // Damage is a flat amount, DamageAdd a fraction of the owner's attack: an effect of 20 becomes
    // 0.2.
    script->Damage = ArtifactEffect(e영웅주위로회전하는에너지볼공격력);
    script->DamageAdd = ArtifactEffect(e에너지볼데미지추가) * 0.01f;
    script->CharacterRoot = hero;
    script->MpGet = ArtifactEffect(e마나획득량_에너지볼공격시);
}

void GameScene::ArtifactWeaponTouch(ArtifactEffect17_Script& weapon, GameObject* monster) {
    HeroInfo* owner = weapon.CharacterRoot.get();
    // The owner is held weakly, so a weapon that outlives its hero hits nothing.
    if (!owner || owner->SelectTouchCheck || !monster) return;
    // HeroATK is read at the touch, so a changed attack counts at once: 30 flat plus 0.1 of 200
    // gives 50.
    ArtifactHit(owner, monster, weapon.Damage + owner->HeroATK * weapon.DamageAdd);
    GameObject* badge = nullptr;
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i] == owner) badge = i < HeroGradeList.size() ? HeroGradeList[i] : nullptr;
    HeroMpGetView(owner, badge, weapon.MpGet);
}
