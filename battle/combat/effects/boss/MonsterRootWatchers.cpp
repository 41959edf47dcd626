/*
 * Polls each frame for the end of two boss states. One watcher searches the monster list for a
 * living guard and, finding none, clears the shield flag and parks the shield effect; the other
 * counts the unstoppable time down and hides the aura. Both work on the MonsterInfo of their own
 * object and do nothing while its flag is off.
 */
#include "battle/combat/effects/boss/MonsterRootWatchers.h"

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;

void MonsterRoot19Sc::start() {
    MonsterObj = gameObject()->getComponent<MonsterInfo>();
    GameSceneObject = GameScene::Of(world());
    DelayTime = 0;
}

// A pooled boss starts only once; each new life starts its count afresh.
void MonsterRoot19Sc::onEnable() { DelayTime = 0; }

void MonsterRoot19Sc::update() {
    if (!MonsterObj) MonsterObj = gameObject()->getComponent<MonsterInfo>();
    DelayTime += world().time().deltaTime;
    // The guards are not looked for in the first 1.5 s: any not yet in the list would pass for
    // dead and end the shield at once.
    if (DelayTime < 1.5f || !MonsterObj || !MonsterObj->Boss9SummonCheck || !GameSceneObject) return;
    for (const auto& weak : GameSceneObject->MonsterList)
        if (GameObject* root = weak.get())
            if (auto* info = root->getComponent<MonsterInfo>(); info && info->BossSummonAttackAdd && info->Hp > 0)
                return;
    MonsterObj->Boss9SummonCheck = false;
    if (GameObject* shield = gameObject()->findChild("MonsterSkillEffect9")) ReturnToEffectPool(world(), shield);
}

void MonsterRoot_Unstoppable::start() { MonsterObj = gameObject()->getComponent<MonsterInfo>(); }

void MonsterRoot_Unstoppable::update() {
    if (!MonsterObj) MonsterObj = gameObject()->getComponent<MonsterInfo>();
    if (!MonsterObj || !MonsterObj->UnStopableCheck) return;
    MonsterObj->UnStopableTime -= world().time().deltaTime;
    if (MonsterObj->UnStopableTime > 0) return;
    MonsterObj->UnStopableCheck = false;
    // The aura is only hidden and stays a child of the root, unlike the shield above, which goes
    // back to the pool.
    if (GameObject* aura = gameObject()->findChild("MonsterSkillEffect_Unstoppable")) aura->setActive(false);
}
