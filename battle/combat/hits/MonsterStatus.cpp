// Short states a hit leaves on a monster: the stun, the knock-back, the end of the white hit
// flash and the ticks of hero 6's burn. They set the monster's record and start timers; the
// monster's behaviour acts on the record every frame.

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/hits/EffectParts.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

MonsterPattern1* PatternOf(GameObject* monsterRoot) {
    GameObject* model = monsterRoot && monsterRoot->childCount() > 0 ? monsterRoot->child(0) : nullptr;
    return model ? model->getComponent<MonsterPattern1>() : nullptr;
}

engine::Renderer* Look(GameObject* monsterRoot) {
    GameObject* model = monsterRoot && monsterRoot->childCount() > 0 ? monsterRoot->child(0) : nullptr;
    GameObject* look = model && model->childCount() > 0 ? model->child(0) : nullptr;
    return look ? look->getComponent<engine::Renderer>() : nullptr;
}

}  // namespace

void GameScene::MonsterStunAttack(float stunTime, GameObject* monster, MonsterInfo* monsterInfo) {
    if (!monster || !monsterInfo || monsterInfo->BossTypeCheck) return;
    const float t = StunRes * stunTime;
    // A stun never shortens one that is running.
    if (monsterInfo->StunTime >= t) return;
    static const std::string kStunEffect = "SkillEffect_Stun";  // too long to live inside a string
    if (GameObject* fx = SkillObject(monster, kStunEffect)) {
        fx->setParent(monster, true);
        fx->setPosition(fx->position() + fx->up() * (monsterInfo->MonsterHpbarOffset * 0.03f));
        startRoutine(RemoveEffect(t, engine::Weak<GameObject>(fx)));
    }
    monsterInfo->StunTime = t;
    if (MonsterPattern1* pattern = PatternOf(monster)) pattern->ChangeState(MonsterState::eStun);
}

void GameScene::MonsterBackMoveAttack(MonsterInfo* monsterInfo, GameObject* monster, float timeL) {
    if (!monsterInfo || monsterInfo->UnStopableCheck) return;
    float duration = monsterInfo->MonsterBackMoveDef * timeL;
    if (monsterInfo->BossTypeCheck && monsterInfo->WorldBossTypeCheck) duration *= 0.3f;
    if (monsterInfo->BlockAttack) {
        duration = 0;
        engine::logInfo("battle", "넉백 막음");
    }
    // A shorter knock-back inside a running one must not end it early: only the timer of the
    // walk that ends last clears the flag.
    const double end = world().time().time + duration;
    int token = -1;  // a timer that ends before the running walk never clears it
    if (!monsterInfo->MonsterBackMoveCheck || end >= monsterInfo->MonsterBackMoveEnd) {
        monsterInfo->MonsterBackMoveEnd = end;
        token = ++monsterInfo->MonsterBackMoveToken;
    }
    monsterInfo->MonsterBackMoveCheck = true;
    startRoutine(MonsterBackMoveCheck(duration, engine::Weak<MonsterInfo>(monsterInfo), token));
    if (MonsterPattern1* pattern = PatternOf(monster)) pattern->ChangeState(MonsterState::eWalk);
}

engine::Routine GameScene::MonsterBackMoveCheck(float time, engine::Weak<MonsterInfo> monster, int token) {
    co_await engine::wait::seconds(time);
    MonsterInfo* info = monster.get();
    if (info && info->MonsterBackMoveToken == token) info->MonsterBackMoveCheck = false;
}

engine::Routine GameScene::ReturnColorDelay(float time, engine::Weak<GameObject> hit) {
    co_await engine::wait::seconds(time);
    GameObject* monster = hit.get();
    auto* info = monster ? monster->getComponent<MonsterInfo>() : nullptr;
    if (!info) co_return;
    info->GethitCheck = false;
    engine::Renderer* look = Look(monster);
    if (!look) co_return;
    if (info->SlowTime > 0 && !info->UnStopableCheck)
        look->setPropertyBlock(Mpb_SlowColor);
    else
        look->clearPropertyBlock();
}

engine::Routine GameScene::Hero6_SkillGethit(float time, float hero6Skill_Time, engine::Weak<HeroInfo> hero,
                                             engine::Weak<GameObject> monster, float damage, bool skillCheck,
                                             bool dotSkillCheck) {
    // The burn belongs to the life it was put on; a later life of the pooled object is not burnt.
    GameObject* start = monster.get();
    auto* startInfo = start ? start->getComponent<MonsterInfo>() : nullptr;
    const int generation = startInfo ? startInfo->DeathGeneration : 0;
    co_await engine::wait::seconds(time);
    GameObject* m = monster.get();
    auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
    if (!info || info->DeathGeneration != generation) co_return;
    if (time <= hero6Skill_Time) {
        info->Hero6Skill_Time -= time;
        if (info->Hp > 0 && hero.get()) {
            if (skillCheck) HeroSkillHit(nullptr, hero.get(), m, damage, dotSkillCheck);
            else HeroBasicHit(nullptr, hero.get(), m, damage);
        }
        co_return;
    }
    info->Hero6Skill_GethitCheck = false;
    static const std::string kBurn = "Hero6Skill";
    if (GameObject* part = MonsterEffectPart(m, kBurn); part && part->childCount() > 0)
        if (ObjectPool* pool = ObjectPool::Instance(world()))
            pool->PushToPool(part->child(0)->name(), part->child(0), world().find(battle_names::EffectPool));
}
