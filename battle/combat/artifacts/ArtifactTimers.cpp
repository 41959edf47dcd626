// The artifacts of waves, skills and time: mana at a wave's start, after a skill and every
// second of a wave, mana kept between waves, and the three repeating effects: a blizzard that
// slows every monster, a slow on the monster nearest the castle, and the castle's turret.

#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/hits/MonsterSlow.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/sound/SoundSlots.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

const std::string kBlizzard = "ArtifactEffect18";
const std::string kFrontSlow = "ArtifactEffect19";
const std::string kBeam = "ArtifactEffect23";
constexpr float kTurretRadius = 1.6f;

}  // namespace

void GameScene::ArtifactApply_MpGet_WaveStart() {
    if (ArtifactOn(e마나획득량_웨이브시작시)) ArtifactMpToAll(ArtifactEffect(e마나획득량_웨이브시작시));
}

bool GameScene::ArtifactApply_Mp_NextWave() { return ArtifactOn(e다음웨이브시이전마나유지); }

// index_hero is the hero's place in HeroGradeList, not a hero number. Out of range it leaves the
// badge null, and the mana call is still made.
void GameScene::ArtifactApply_MpGet_SkillUseAfter(HeroInfo* hero, int index_hero) {
    if (!hero || !ArtifactOn(e마나획득량_스킬사용후)) return;
    GameObject* badge = index_hero >= 0 && static_cast<size_t>(index_hero) < HeroGradeList.size()
                            ? HeroGradeList[static_cast<size_t>(index_hero)]
                            : nullptr;
    HeroMpGetView(hero, badge, ArtifactEffect(e마나획득량_스킬사용후));
}

// The repeat keeps running between waves; StageStartCheck is what holds the mana back then.
void GameScene::ArtifactApply_MpGet_PerSecond() {
    if (StageStartCheck) ArtifactMpToAll(ArtifactEffect(e마나획득량_초당));
}

void GameScene::ArtifactApply_SnowSkill() {
    if (!StageStartCheck) return;
    // Counts calls, not time: ArtifactTimersStart repeats this at an interval of 1, so the count
    // stands for seconds. Outside a wave it pauses and keeps its progress.
    Artifact_SnowSkillTimer += 1;
    // An effect of 0 means no artifact sets the waiting time, and 18 applies. With 15 the blizzard
    // comes on the fifteenth counted call after the last one.
    const float every = ArtifactEffect(e눈보라스킬재사용대기시간) != 0 ? ArtifactEffect(e눈보라스킬재사용대기시간) : 18.0f;
    if (Artifact_SnowSkillTimer < every) return;
    Artifact_SnowSkillTimer = 0;
    engine::World& w = world();
    // Sound and look depend on a registered template; the slow below works without them.
    if (ArtifactVisualRegistered(kBlizzard)) {
        SoundSFX_Make(1, eSound_아티팩트18_1, 0.5f, false, 1);
        if (ObjectPool* pool = ObjectPool::Instance(w))
            if (GameObject* fx = pool->PopFromPool(kBlizzard, w.find(battle_names::EffectPool))) {
                fx->setLocalScale(Vector3::one());
                fx->setPosition({0, 0.05f, 1});
                // Shown last, because the template's particle effect plays on activation and
                // should start at the right place and scale.
                fx->setActive(true);
                EffectReturnAfter(4, fx);
            }
    }
    const float slow = ArtifactEffect(e눈보라스킬);
    for (const auto& weak : MonsterList) {
        GameObject* m = weak.get();
        auto* info = m && m->activeInHierarchy() ? m->getComponent<MonsterInfo>() : nullptr;
        // A longer slow already running is not cut short: with slow = 3 a monster with SlowTime 4
        // is left alone, one with 3 or less gets the new slow.
        if (info && info->Hp > 0 && info->SlowTime <= slow) ApplyMonsterSlow(*this, m, *info, slow);
    }
}

void GameScene::ArtifactApply_FrontMonsterSlow() {
    if (!StageStartCheck) return;
    Artifact_FrontMonsterSlowTimer += 1;
    // The same rule as for the blizzard, with 10 as the waiting time when no artifact sets one.
    const float every = ArtifactEffect(e제일앞몬스터슬로우효과재사용대기시간) != 0
                            ? ArtifactEffect(e제일앞몬스터슬로우효과재사용대기시간)
                            : 10.0f;
    if (Artifact_FrontMonsterSlowTimer < every) return;
    const bool visual = ArtifactVisualRegistered(kFrontSlow);
    if (visual) SoundSFX_Make(1, eSound_아티팩트19_1, 0.3f, false, 1);
    // Reset before the search, so a turn that finds no monster, or one already slowed for longer,
    // is used up and the full wait begins again.
    Artifact_FrontMonsterSlowTimer = 0;
    GameObject* front = ArtifactApply_FrontMonsterFind();
    auto* info = front ? front->getComponent<MonsterInfo>() : nullptr;
    if (!info) return;
    const float slow = ArtifactEffect(e제일앞몬스터슬로우효과);
    // Leaves a longer slow in place, and then shows no effect on the monster either.
    if (info->SlowTime > slow) return;
    ApplyMonsterSlow(*this, front, *info, slow);
    if (visual) EffectMake(3, kFrontSlow, front, 0.05f);
}

// Fires one shot at the monster nearest the castle. It counts no time itself: the repeat from
// ArtifactTimersStart already runs at the turret's waiting time.
void GameScene::ArtifactApply_TowerAttack() {
    if (!Castle) return;
    engine::World& w = world();
    // The effect is a percentage on the base reach: 25 turns 1.6 into 2.0.
    const float radius = ArtifactOn(e타워공격범위증가) ? kTurretRadius * (1 + ArtifactEffect(e타워공격범위증가) * 0.01f)
                                                      : kTurretRadius;
    const Vector3 castle = Castle->position();
    engine::QueryFilter filter;
    filter.layerMask = static_cast<uint32_t>(Monster_m_Mask);
    GameObject* target = nullptr;
    // Starting at the radius also drops monsters whose collider reaches into the sphere while
    // their position lies outside: at radius 1.6, one standing at 1.7 is no target. At equal
    // distance the first one found stays.
    float best = radius;
    for (engine::Collider* c : w.service<engine::Physics>().overlapSphere(castle, radius, filter)) {
        GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || !o->activeInHierarchy()) continue;
        const float d = Vector3::distance(o->position(), castle);
        if (d < best) {
            best = d;
            target = o;
        }
    }
    auto* info = target ? target->getComponent<MonsterInfo>() : nullptr;
    if (!info) return;
    // The offset is in hundredths, so 80 aims 0.8 above the monster's position.
    const Vector3 aim = target->position() + Vector3{0, info->MonsterHpbarOffset * 0.01f, 0};
    if (ArtifactVisualRegistered(kBeam)) {
        SoundSFX_Make(1, eSound_아티팩트23_1, 0.08f, false, 1);
        ObjectPool* pool = ObjectPool::Instance(w);
        if (GameObject* beam = pool ? pool->PopFromPool(kBeam, w.find(battle_names::EffectPool)) : nullptr) {
            beam->setLocalScale(Vector3::one());
            beam->setLocalPosition(castle + Vector3{0, 0.8f, 0});
            // Turned after it is placed, since the direction to the aim depends on where the beam
            // stands.
            beam->lookAt(aim);
            beam->setActive(true);
            if (beam->childCount() > 0)
                if (auto* line = beam->child(0)->getComponent<engine::LineRenderer>()) {
                    line->setPositionCount(2);
                    line->setPosition(0, beam->localPosition());
                    line->setPosition(1, aim);
                }
            if (beam->childCount() > 1) beam->child(1)->setPosition(beam->position());
            if (beam->childCount() > 2) beam->child(2)->setPosition(aim);
            // The routine gets a weak handle because the beam may be gone before the 0.2 seconds
            // are over.
            startRoutine(RemoveEffect(0.2f, engine::Weak<GameObject>(beam)));
        }
    }
    // A base amount plus a share of each listed hero's attack: with base 50, heroes of 100 and 200
    // and a share of 10 %, the shot does 80.
    float damage = ArtifactEffect(e타워공격력);
    for (HeroInfo* hero : HeroList)
        if (hero) damage += hero->HeroATK * ArtifactEffect(e타워공격력증가) * 0.01f;
    // Outside the visual block, so the damage lands even when no beam could be shown.
    TowerHit(target, damage);
}
