// What the artifacts add to a hit on a monster: a damage factor at the start of the hit, the
// chance effects of a hero's normal hit just before the health comes off (mana, a slow, a
// lightning strike, a repeated hit), the explosion of a killed monster, the front-monster search
// and the score bonus of the stage end. This runs inside every hit: nothing here allocates or
// looks anything up by name unless an effect actually fires.

#include <string>
#include <vector>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/hits/MonsterSlow.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

const std::string kLightning = "ArtifactEffect15";
const std::string kExplosion = "ArtifactEffect16";
constexpr float kExplosionRadius = 0.6f;

// Factor 1 + value % in single precision.
float Percent(float value) { return 1 + value * 0.01f; }

bool Alive(const GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

float GameScene::ArtifactApply_Damage(HeroInfo* hero, float damage, MonsterInfo* m) {
    if (!m) return damage;
    const float pct = m->MaxHp > 0 ? m->Hp * 100 / m->MaxHp : 0;
    if (ArtifactOn(e정지한몬스터공격시_추가데미지) && m->Hero28Skill_StopCheck)
        damage *= Percent(ArtifactEffect(e정지한몬스터공격시_추가데미지));
    if (ArtifactOn(e현재보유마나1당_공격력상승) && hero)
        damage *= 1 + ArtifactEffect(e현재보유마나1당_공격력상승) * hero->Mp * 0.01f;
    if (ArtifactOn(e체력몇퍼센트이하몬스터에게_추가데미지) &&
        (pct <= 10 || (ArtifactOn(e몬스터체력몇퍼센트이하) && pct <= ArtifactEffect(e몬스터체력몇퍼센트이하))))
        damage *= Percent(ArtifactEffect(e체력몇퍼센트이하몬스터에게_추가데미지));
    if (ArtifactOn(e체력몇퍼센트이상몬스터에게_추가데미지) &&
        (pct >= 90 || (ArtifactOn(e몬스터체력몇퍼센트이상) && pct >= ArtifactEffect(e몬스터체력몇퍼센트이상))))
        damage *= Percent(ArtifactEffect(e체력몇퍼센트이상몬스터에게_추가데미지));
    if (ArtifactOn(e느려진몬스터를공격시_추가데미지) && m->SlowTime > 0 && !m->UnStopableCheck)
        damage *= Percent(ArtifactEffect(e느려진몬스터를공격시_추가데미지));
    if (ArtifactOn(e필드위몬스터가1마리시_추가데미지)) {
        int n = 0;
        for (const auto& weak : MonsterList)
            if (Alive(weak.get())) ++n;
        const float more = ArtifactEffect(e필드위몬스터1마리시추가데미지_몬스터추가적용);
        if (n <= 1 || (more > 0 && static_cast<float>(n) <= more))
            damage *= Percent(ArtifactEffect(e필드위몬스터가1마리시_추가데미지));
    }
    if (ArtifactOn(e제일앞몬스터_추가데미지) && ArtifactApply_FrontMonsterFind() == m->gameObject())
        damage *= Percent(ArtifactEffect(e제일앞몬스터_추가데미지));
    static const char* const kElements[5] = {"불", "물", "나무", "빛", "어둠"};
    for (int k = 0; k < 5; ++k)
        if (ArtifactOn(e불속성몬스터에게_추가데미지 + k) && m->Element == kElements[k])
            damage *= Percent(ArtifactEffect(e불속성몬스터에게_추가데미지 + k));
    if (ArtifactOn(e타워체력1당_공격력상승)) damage *= 1 + ArtifactEffect(e타워체력1당_공격력상승) * CastleHp * 0.01f;
    if (ArtifactOn(e타워체력100일때_추가공격력) && CastleHp >= 100)
        damage *= Percent(ArtifactEffect(e타워체력100일때_추가공격력));
    if (ArtifactOn(e타워체력10이하일때_추가공격력) && CastleHp <= 10)
        damage *= Percent(ArtifactEffect(e타워체력10이하일때_추가공격력));
    return damage;
}

void GameScene::ArtifactApply1(HeroInfo* hero, int index, MonsterInfo* m, bool skillCheck, bool criticalCheck,
                               bool artifactCheck) {
    // Only a hero's normal hit sets these off: never a skill, never an artifact's own hit.
    if (!hero || !m || skillCheck || artifactCheck) return;
    GameObject* monster = m->gameObject();
    const bool heroActive = Alive(hero->gameObject());
    GameObject* badge =
        index >= 0 && static_cast<size_t>(index) < HeroGradeList.size() ? HeroGradeList[static_cast<size_t>(index)] : nullptr;
    if (ArtifactOn(e마나획득량_치명타시) && criticalCheck && heroActive)
        HeroMpGetView(hero, badge, ArtifactEffect(e마나획득량_치명타시));
    if (ArtifactOn(e마나획득량_정지한몬스터공격시) && m->Hero28Skill_StopCheck && heroActive)
        HeroMpGetView(hero, badge, ArtifactEffect(e마나획득량_정지한몬스터공격시));
    if (ArtifactOn(e기본공격시슬로우효과확률)) {
        const int r = ArtifactRoll();
        if (ArtifactEffect(e기본공격시슬로우효과확률) > static_cast<float>(r) && m->SlowTime <= 2)
            ApplyMonsterSlow(*this, monster, *m, 2);
    }
    if (ArtifactOn(e기본공격시확률번개공격력)) {
        const int r = ArtifactRoll();
        if (r < 11 || ArtifactEffect(e번개공격확률) >= static_cast<float>(r))
            startRoutine(ArtifactDelay_15(0.15f, engine::Weak<GameObject>(monster), m->DeathGeneration,
                                          ArtifactEffect(e기본공격시확률번개공격력), engine::Weak<HeroInfo>(hero)));
    }
    if (ArtifactOn(e기본공격시두번피해확률)) {
        const int r = ArtifactRoll();
        if (ArtifactEffect(e기본공격시두번피해확률) >= static_cast<float>(r) ||
            (criticalCheck && ArtifactOn(e기본공격이치명타발생시_무조건두번의피해))) {
            hero->Artifact_DoubleAttackCheck = true;
            startRoutine(ArtifactApply_DoubleAttack_Delay(0.1f, engine::Weak<HeroInfo>(hero),
                                                          engine::Weak<GameObject>(monster), m->DeathGeneration,
                                                          hero->HeroATK));
        }
    }
}

namespace {

// The monster of that life, alive, or nullptr.
MonsterInfo* SameLife(const engine::Weak<GameObject>& monster, int generation) {
    GameObject* m = monster.get();
    auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
    if (!info || info->DeathGeneration != generation || info->Hp <= 0) return nullptr;
    return info;
}

}  // namespace

engine::Routine GameScene::ArtifactDelay_15(float time, engine::Weak<GameObject> monster, int generation,
                                            float artifactDamage, engine::Weak<HeroInfo> hero) {
    co_await engine::wait::seconds(time);
    MonsterInfo* info = SameLife(monster, generation);
    if (!info) co_return;
    GameObject* target = info->gameObject();
    const bool visual = ArtifactVisualRegistered(kLightning);
    if (visual) EffectMake(2, kLightning, target, 0.05f);
    // The hero's share only while the hero is still in the battle.
    HeroInfo* h = hero.get();
    bool heroHere = false;
    if (h && Alive(h->gameObject()))
        for (HeroInfo* other : HeroList)
            if (other == h) heroHere = true;
    const float damage =
        artifactDamage + (heroHere ? h->HeroATK * ArtifactEffect(e번개공격데미지추가) * 0.01f : 0.0f);
    TowerHit(target, damage);
    if (visual) SoundSFX_Artifact15();
}

engine::Routine GameScene::ArtifactApply_DoubleAttack_Delay(float time, engine::Weak<HeroInfo> hero,
                                                            engine::Weak<GameObject> monster, int generation,
                                                            float damage) {
    co_await engine::wait::seconds(time);
    HeroInfo* h = hero.get();
    // A hero sold or merged away meanwhile hits no more.
    if (!h || !Alive(h->gameObject())) co_return;
    bool heroHere = false;
    for (HeroInfo* other : HeroList)
        if (other == h) heroHere = true;
    if (!heroHere) co_return;
    MonsterInfo* info = SameLife(monster, generation);
    if (!info) co_return;
    ArtifactHit(h, info->gameObject(), damage);
}

void GameScene::ArtifactApply_MonsterBomb(float getDamage, MonsterInfo* m) {
    if (!ArtifactOn(e처치한몬스터폭발데미지) || !m) return;
    // The blast goes off where the monster fell, whatever becomes of its pooled object.
    startRoutine(ArtifactApply_MonsterBomb_Delay(0.2f, getDamage, m->gameObject()->position()));
}

engine::Routine GameScene::ArtifactApply_MonsterBomb_Delay(float time, float getDamage, engine::Vector3 spot) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    if (ArtifactVisualRegistered(kExplosion)) {
        SoundSFX_Artifact16();
        if (ObjectPool* pool = ObjectPool::Instance(w))
            if (GameObject* fx = pool->PopFromPool(kExplosion, w.find(battle_names::EffectPool))) {
                fx->setLocalScale(engine::Vector3::one());
                fx->setPosition(spot + engine::Vector3{0, 0.05f, 0});
                fx->setActive(true);
                EffectReturnAfter(2, fx);
            }
    }
    const float damage = ArtifactEffect(e처치한몬스터폭발데미지) + getDamage * ArtifactEffect(e폭발데미지추가) * 0.01f;
    engine::QueryFilter filter;
    filter.layerMask = static_cast<uint32_t>(Monster_m_Mask);
    // The hits below can kill and park monsters: take the list first, then hit what is still there.
    std::vector<engine::Weak<GameObject>> near;
    for (engine::Collider* c : w.service<engine::Physics>().overlapSphere(spot, kExplosionRadius, filter)) {
        GameObject* o = c ? c->gameObject() : nullptr;
        if (o && engine::Vector3::distance(o->position(), spot) < kExplosionRadius) near.emplace_back(o);
    }
    for (const auto& weak : near)
        if (GameObject* o = weak.get()) TowerHit(o, damage);
}

GameObject* GameScene::ArtifactApply_FrontMonsterFind() {
    GameObject* front = nullptr;
    int best = 100;
    for (const auto& weak : MonsterList) {
        GameObject* m = weak.get();
        auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
        if (!info || info->Hp <= 0 || !m->activeInHierarchy() || m->childCount() == 0) continue;
        auto* walker = m->child(0)->getComponent<MonsterPattern1>();
        if (!walker) continue;
        const int left = walker->MoveLineMaxCount - walker->GroundPointCount;
        if (left < best) {
            best = left;
            front = m;
        }
    }
    return front;
}

void GameScene::ArtifactApply_ScoreAdd() {
    if (!ArtifactOn(e점수획득량증가)) return;
    const float f = Percent(ArtifactEffect(e점수획득량증가));
    // The product in double: a float holds whole numbers exactly only up to 16 777 216, and
    // scores pass that.
    for (long long* score : {&MonsterKillScore, &BonusScore, &MonsterKillScoreNew, &BonusScoreNew})
        *score = static_cast<long long>(engine::math::roundHalfEven(static_cast<double>(f) * static_cast<double>(*score)));
}
