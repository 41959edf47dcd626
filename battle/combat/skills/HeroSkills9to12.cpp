// Skills of heroes 9 to 12: a damage buff on random heroes of the field, a zone that holds
// monsters, a chain of strikes and a strike that knocks the target and its neighbours back.

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

HeroPattern* PatternOf(HeroInfo* hero) {
    GameObject* root = hero ? hero->gameObject() : nullptr;
    GameObject* model = root && root->childCount() > 0 ? root->child(0) : nullptr;
    return model ? model->getComponent<HeroPattern>() : nullptr;
}

}  // namespace

void HeroPattern::SkillMake_9(HeroInfo* hero, GameObject*, const std::string& weaponName) {
    if (!hero || !GameSceneObject) return;
    GameScene& scene = *GameSceneObject;
    scene.SoundSFX_Hero9_Skill1();
    // Heroes on the field, the caster among them; the bench never fights, so it gets nothing.
    std::vector<HeroInfo*> candidates;
    for (HeroInfo* h : scene.HeroList)
        if (h && !h->WaitingHeroCheck) candidates.push_back(h);
    const int g = hero->HeroMergeGrade;
    if (hero_grades::Hero9Count.Has(g) && !candidates.empty()) {
        const float f = hero_grades::Hero9Factor.At(g);
        const float d = hero_grades::Hero9Duration.At(g);
        const int n = hero_grades::Hero9Count.Count(g);
        ObjectPool* pool = ObjectPool::Instance(world());
        for (int i : GetRandomInt(n, 0, static_cast<int>(candidates.size()) - 1)) {
            HeroInfo* buffed = candidates[static_cast<size_t>(i)];
            HeroPattern* behaviour = PatternOf(buffed);
            // The expiry runs on the buffed hero's own behaviour; without one there is no buff.
            if (!behaviour || !behaviour->gameObject()->activeInHierarchy()) continue;
            if (GameObject* aura = pool ? pool->PopFromPool(weaponName, EffectPool) : nullptr) {
                if (GameObject* at = buffed->gameObject()->findChild("EffectRoot")) aura->setParent(at, false);
                aura->setLocalPosition({0, 0.4f, 0});
                aura->setLocalScale(Vector3::one());
                aura->setActive(true);
                EffectRemove::On(aura)->RemoveObjectTime(d);
            }
            buffed->AttackSkillAddPer += f - 1;
            behaviour->startRoutine(behaviour->SkillMake_9_atkReturn(d, f, buffed));
        }
    }
    EffectMakeAndRemove(2, "SkillEffect_9_1", hero->gameObject(), 0.05f);
}

engine::Routine HeroPattern::SkillMake_9_atkReturn(float time, float buffAtk, HeroInfo* hero) {
    co_await engine::wait::seconds(time);
    if (!hero) co_return;
    hero->AttackSkillAddPer -= buffAtk - 1;
    EffectMakeAndRemove(2, "SkillEffect_9_2", hero->gameObject(), 0.05f);
}

void HeroPattern::SkillMake_10(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero10_Skill1();
    GameObject* zone = SkillObject(hero, targetMonster, weaponName);
    if (!zone) return;
    hero_skills::PlaceAbove(zone, targetMonster, 0.05f);
    float hold = hero_grades::Hero10HoldTime.At(hero->HeroMergeGrade);
    if (GameSceneObject->S().SpecialStageCheck) hold *= 0.2f;
    // The zone's trigger holds the monsters inside; after the hold it drops out of the field.
    EffectRemove::On(zone)->Skill10_Code(hold, 2);
}

void HeroPattern::SkillMake_11(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    startRoutine(SkillMake_11_delay(0.2f, hero_grades::Hero11Strikes.Count(hero->HeroMergeGrade), hero, targetMonster,
                                    weaponName));
}

engine::Routine HeroPattern::SkillMake_11_delay(float time, int attackNum, HeroInfo* hero, GameObject* monster,
                                                std::string weaponName) {
    if (!hero || !GameSceneObject) co_return;
    GameSceneObject->SoundSFX_Hero11_Skill1();
    EffectMakeAndRemove(3, weaponName, monster, 0.05f);
    hero_skills::SkillHit(*GameSceneObject, *hero, monster, hero->HeroSkillATK);
    attackNum -= 1;
    co_await engine::wait::seconds(time);
    if (attackNum < 1 || !GameSceneObject) co_return;
    // The next strike goes to the nearest monster in range, which may be the same one again.
    const auto near =
        hero_skills::MonstersAround(world(), hero->gameObject()->position(), hero->HeroATKRange, Monster_m_Mask);
    GameObject* next = near.empty() ? nullptr : near.front().get();
    if (!next) co_return;
    startRoutine(SkillMake_11_delay(time, attackNum, hero, next, weaponName));
}

void HeroPattern::SkillMake_12(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameScene& scene = *GameSceneObject;
    scene.SoundSFX_Hero12_Skill1();
    const int g = hero->HeroMergeGrade;
    const float k = hero_grades::Hero12KnockBack.At(g);
    int n = hero_grades::Hero12Count.Count(g);
    auto strike = [&](GameObject* m) {
        hero_skills::SkillHit(scene, *hero, m, hero->HeroSkillATK);
        // A monster the strike killed is not pushed any more.
        if (m->activeInHierarchy()) scene.MonsterBackMoveAttack(m->getComponent<MonsterInfo>(), m, k);
    };
    // The count includes the target, which is struck last.
    for (const auto& weak : hero_skills::MonstersAround(world(), targetMonster->position(), 0.5f, Monster_m_Mask)) {
        GameObject* m = weak.get();
        if (!m || m == targetMonster || !m->activeInHierarchy()) continue;
        if (--n < 1) break;
        strike(m);
    }
    EffectMakeAndRemove(3, weaponName, targetMonster, 0.05f);
    strike(targetMonster);
}
