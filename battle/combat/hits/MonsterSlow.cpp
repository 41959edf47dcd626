#include "battle/combat/hits/MonsterSlow.h"

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

using engine::GameObject;

namespace {

// The renderer a slow tints: the look under the monster's model.
engine::Renderer* Look(GameObject* monsterRoot) {
    GameObject* model = monsterRoot && monsterRoot->childCount() > 0 ? monsterRoot->child(0) : nullptr;
    GameObject* look = model && model->childCount() > 0 ? model->child(0) : nullptr;
    return look ? look->getComponent<engine::Renderer>() : nullptr;
}

}  // namespace

void ApplyMonsterSlow(GameScene& scene, GameObject* monster, MonsterInfo& info, float time) {
    if (!monster || info.SlowTime > time) return;
    info.SlowTime = time;
    if (info.BossTypeCheck && info.WorldBossTypeCheck)
        info.SlowSpeed = scene.WorldBossMonsterSlowSpeed;
    else if (info.BossTypeCheck)
        info.SlowSpeed = scene.BossMonsterSlowSpeed;
    else
        info.SlowSpeed = scene.MonsterSlowSpeed;
    if (engine::Renderer* look = Look(monster)) look->setPropertyBlock(scene.Mpb_SlowColor);
    scene.startRoutine(scene.MonsterGethit_SlowColor_Return(time, engine::Weak<GameObject>(monster)));
}

engine::Routine GameScene::MonsterGethit_SlowColor_Return(float time, engine::Weak<GameObject> monster) {
    // The tint belongs to the life it was put on; a later life of the pooled object keeps its own.
    GameObject* start = monster.get();
    auto* startInfo = start ? start->getComponent<MonsterInfo>() : nullptr;
    const int generation = startInfo ? startInfo->DeathGeneration : 0;
    co_await engine::wait::seconds(time + 0.1f);
    GameObject* m = monster.get();
    auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
    if (!info || info->DeathGeneration != generation) co_return;
    // A later, longer slow keeps the tint; its own timer takes it off.
    if (info->SlowTime <= 0)
        if (engine::Renderer* look = Look(m)) look->clearPropertyBlock();
}
