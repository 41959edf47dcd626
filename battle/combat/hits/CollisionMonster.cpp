// The one routine every hit on a monster goes through, whatever delivered it: it turns the base
// damage into the final damage (artifacts, skill rules, marks and zones, criticals, options,
// elements, boss stances), takes it off the monster, shows it, and settles a kill.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/SkillETCInfo.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/hits/EffectParts.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/anim/Animator.h"
#include "engine/core/Check.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// The renderer a hit tints: the look under the monster's model.
engine::Renderer* MonsterLook(GameObject* monsterRoot) {
    GameObject* model = monsterRoot && monsterRoot->childCount() > 0 ? monsterRoot->child(0) : nullptr;
    GameObject* look = model && model->childCount() > 0 ? model->child(0) : nullptr;
    return look ? look->getComponent<engine::Renderer>() : nullptr;
}

// Pool keys of the kill's effects, made once: both are too long to be kept inside a string, so
// a key made per kill would be a heap copy.
const std::string kDeathEffect = "MonsterDeathEffect";
const std::string kManaEffect = "SkillEffect_MPGet";

void SetText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

}  // namespace

float GameScene::HeroElementDamageSetting(const std::string& attack, const std::string& target) {
    // Fire beats wood, wood beats water, water beats fire; light and dark beat each other.
    static constexpr std::string_view kOrder[5] = {"불", "물", "나무", "빛", "어둠"};
    static const float kTable[5][5] = {{1, 0.7f, 1.5f, 1, 1},
                                       {1.5f, 1, 0.7f, 1, 1},
                                       {0.7f, 1.5f, 1, 1, 1},
                                       {1, 1, 1, 1, 1.5f},
                                       {1, 1, 1, 1.5f, 1}};
    // Every hit asks: the names are compared by length first, without measuring them each time.
    auto index = [](const std::string& e) {
        const std::string_view v = e;
        for (int i = 0; i < 5; ++i)
            if (v == kOrder[i]) return i;
        return -1;
    };
    const int a = index(attack), t = index(target);
    if (a < 0 || t < 0) return 1;
    return kTable[a][t];
}

// One hit on its way through the steps below. The damage `d` changes step by step; `f` is what
// finally comes off the monster's health.
struct GameScene::Hit {
    GameObject* weaponObj;
    HeroInfo* hero;
    GameObject* monster;
    MonsterInfo* info;
    bool skillCheck, dotSkillCheck, artifactCheck, towerAttackCheck;
    int monsterIndex = -1;
    GameObject* hpbar = nullptr;
    bool heroActive = false;
    int heroIndex = 0;
    GameObject* badge = nullptr;
    float d = 0;
    bool skill = false;  // a skill hit that counts as one (some heroes' skills hit like basic attacks)
    bool critical = false;
    float e = 1;  // the element factor shown with the number
    float f = 0;
};

void GameScene::Collision_Monster(GameObject* weaponObj, HeroInfo* hero, GameObject* monster, float damage,
                                  bool skillCheck, bool dotSkillCheck, bool artifactCheck, bool towerAttackCheck) {
    if (GameOverCheck || !monster || !monster->activeInHierarchy()) return;
    auto* info = monster->getComponent<MonsterInfo>();
    if (!info) return;
    Hit hit{weaponObj, hero, monster, info, skillCheck, dotSkillCheck, artifactCheck, towerAttackCheck};
    hit.d = damage;
    if (!HitPrepare(hit)) return;
    if (!hit.towerAttackCheck && !HitHeroBonuses(hit)) return;
    // The monster's entry and bar are needed only from here on, so a hit that ended above (a
    // field's touch that puts a burn on) does not search the list. The answer is the one the
    // start of the hit would have had: entries leave the list only in the delayed death routine,
    // and a spawn adds at the end.
    hit.monsterIndex = MonsterListIndex(monster);
    hit.hpbar = hit.monsterIndex >= 0 && hit.monsterIndex < static_cast<int>(MonsterHpbarList.size())
                    ? MonsterHpbarList[static_cast<size_t>(hit.monsterIndex)].get()
                    : nullptr;
    HitFieldBonus(hit);
    if (!hit.towerAttackCheck && !HitCriticalAndOptions(hit)) return;
    HitElementAndDefences(hit);
    HitTakeHealth(hit);
    if (info->Hp <= 0) HitKill(hit);
    else HitFlash(hit);
    HitDamageList(hit);
}

void GameScene::HeroBasicHit(GameObject* weaponObj, HeroInfo* hero, GameObject* monster, float damage) {
    Collision_Monster(weaponObj, hero, monster, damage, false, false, false, false);
}
void GameScene::HeroSkillHit(GameObject* weaponObj, HeroInfo* hero, GameObject* monster, float damage, bool dot) {
    Collision_Monster(weaponObj, hero, monster, damage, true, dot, false, false);
}
void GameScene::ArtifactHit(HeroInfo* hero, GameObject* monster, float damage) {
    Collision_Monster(nullptr, hero, monster, damage, false, false, true, false);
}
void GameScene::TowerHit(GameObject* monster, float damage) {
    Collision_Monster(nullptr, nullptr, monster, damage, false, false, true, true);
}

// Who is hitting: the hero's index and badge.
bool GameScene::HitPrepare(Hit& h) {
    // A hit without a hero is only valid as a hero-less (tower or artifact) hit.
    if (!h.hero) h.towerAttackCheck = h.artifactCheck = true;
    h.heroActive = h.hero && h.hero->gameObject() && h.hero->gameObject()->activeInHierarchy();
    // The hero's last place in the list counts (the search from the end stops there).
    if (!h.towerAttackCheck && h.heroActive)
        for (size_t i = HeroList.size(); i-- > 0;)
            if (HeroList[i] == h.hero) {
                h.heroIndex = static_cast<int>(i);
                break;
            }
    h.badge = h.heroIndex < static_cast<int>(HeroGradeList.size()) ? HeroGradeList[static_cast<size_t>(h.heroIndex)]
                                                                   : nullptr;
    if (h.info->Hp <= 0) return false;
    h.d *= 1 + h.info->Hero26Skill_AddATKValue;
    return true;
}

// The hero's artifacts; a basic hit's mana, or a skill hit's own rule and the mark of hero 34.
bool GameScene::HitHeroBonuses(Hit& h) {
    HeroInfo* hero = h.hero;
    MonsterInfo* info = h.info;
    h.d = ArtifactApply_Damage(hero, h.d, h.info);
    if (!h.skillCheck) {
        if (h.heroActive && !hero->MpNotGetCheck && !hero->Option_RangeAttackCheck && !h.artifactCheck)
            HeroMpGetView(hero, h.badge, hero->AttackGetMp);
        return true;
    }
    if (!HeroSkillHitRule(h.weaponObj, hero, h.monster, info, h.d, h.dotSkillCheck)) return false;
    // A rule may have ended the monster's life or its object (a chained hit).
    if (!h.monster->activeInHierarchy() || info->Hp <= 0) return false;
    const int n = hero->HeroNumber;
    h.skill = !(n == 23 || n == 25 || n == 30);
    if (info->Hero34Skill_Check) {
        if (!hero->Hero34Skill_MCheck) {
            h.d *= 1 + info->Hero34Skill_AddATK;
            info->Hero34Skill_AddATK = 0;
            info->Hero34Skill_Check = false;
            engine::World& w = world();
            static const std::string kMark = "Hero34Skill";
            GameObject* mark = MonsterEffectPart(h.monster, kMark);
            if (mark && mark->childCount() > 0)
                if (ObjectPool* pool = ObjectPool::Instance(w))
                    pool->PushToPool(mark->child(0)->name(), mark->child(0), w.find(battle_names::EffectPool));
        }
        hero->Hero34Skill_MCheck = false;
    }
    return true;
}

// Hero 18's fields raise every hit taken inside them.
void GameScene::HitFieldBonus(Hit& h) {
    if (!h.info->Hero18Skill_CollCheck) return;
    // Standing in several fields counts the strongest one only.
    float best = 0;
    for (const auto& zone : h.info->Hero18SkillObjList)
        if (GameObject* z = zone.get())
            if (auto* etc = z->getComponent<SkillETCInfo>())
                if (etc->Hero18Skill_AddATK > best) best = etc->Hero18Skill_AddATK;
    h.d *= 1 + best;
}

// The hero's skill factor, the critical roll and the hero's options; false when the hit ends here.
bool GameScene::HitCriticalAndOptions(Hit& h) {
    engine::World& w = world();
    Singleton& s = S();
    HeroInfo* hero = h.hero;
    MonsterInfo* info = h.info;
    h.d *= hero->AttackSkillAddPer;
    const float r = w.random().range(0.01f, 100.0f);
    h.critical = hero->CriticalChance + hero->Hero24Skill_CriChanceV >= r || (h.skill && hero->HeroNumber == 13) ||
                 info->Cri100PerSkill_GethitCheck;
    if (h.critical) {
        hero->Hero5SkillCheck = true;
        h.d *= hero->CriticalATK;
        SoundSFX_Make(1, eSound_몬스터타격음_크리티컬, 0.25f, false, 1.2f);
    } else {
        SoundSFX_Make(1, eSound_몬스터타격음, 0.15f, false, 1.6f);
    }
    // The manager holds an option row for every hero number.
    const HeroOptionValue* option = GAME_CHECK(hero->HeroNumber >= 0 && static_cast<size_t>(hero->HeroNumber) <
                                                                             s.HeroOptionValueList.size())
                                        ? &s.HeroOptionValueList[static_cast<size_t>(hero->HeroNumber)]
                                        : nullptr;
    if (info->BossTypeCheck && option && option->보스공격력 != 0) h.d *= 1 + option->보스공격력 * 0.01f;
    if (h.skill || h.artifactCheck || !option) return true;

    auto roll = [&](float value) { return value != 0 && value >= w.random().range(0.001f, 100.0f); };
    if (!info->BossTypeCheck) {
        if (roll(option->즉사)) h.d = info->Hp;
        if (roll(option->스턴)) MonsterStunAttack(1.0f, h.monster, info);
        if (roll(option->넉백)) MonsterBackMoveAttack(info, h.monster, 0.1f);
    }
    if (info->HeroOption_RangeAttackCheck) {
        // This hit is itself a splash of the area option: it does not spread again.
        info->HeroOption_RangeAttackCheck = false;
        hero->Option_RangeAttackCheck = false;
    } else if (roll(option->범위공격확률)) {
        HitOptionSplash(h);
        if (!h.monster->activeInHierarchy() || GameOverCheck) return false;
    }
    return true;
}

// The area option: every other monster near the one hit takes a basic hit of the hero.
void GameScene::HitOptionSplash(Hit& h) {
    engine::World& w = world();
    HeroInfo* hero = h.hero;
    if (GameObject* fx = SkillObject(h.monster, "OptionEffect11")) startRoutine(RemoveEffect(2, fx));
    const engine::Vector3 centre = h.monster->position();
    engine::QueryFilter filter;
    filter.layerMask = static_cast<uint32_t>(Monster_m_Mask);
    std::vector<engine::Weak<GameObject>> near;
    for (engine::Collider* c : w.service<engine::Physics>().overlapSphere(centre, 0.8f, filter)) {
        GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || o == h.monster || !o->activeInHierarchy()) continue;
        if (engine::Vector3::distance(o->position(), centre) >= 0.8f) continue;
        near.emplace_back(o);
    }
    for (const auto& weak : near) {
        GameObject* o = weak.get();
        auto* other = o ? o->getComponent<MonsterInfo>() : nullptr;
        if (!other || !o->activeInHierarchy()) continue;
        hero->Option_RangeAttackCheck = true;
        other->HeroOption_RangeAttackCheck = true;
        HeroBasicHit(nullptr, hero, o, hero->HeroATK);
    }
}

// Elements, the monster's defences and boss stances, then the artifacts that watch every hit.
void GameScene::HitElementAndDefences(Hit& h) {
    HeroInfo* hero = h.hero;
    MonsterInfo* info = h.info;
    if (!h.towerAttackCheck && !S().DamageCheckStageCheck) {
        h.e = HeroElementDamageSetting(hero->Element, info->Element);
        if (!h.artifactCheck) {
            h.d *= h.e;
        } else if (hero->Artifact_DoubleAttackCheck) {
            h.d *= h.e;
            hero->Artifact_DoubleAttackCheck = false;
        }
    }
    if (!h.skill && info->ReduceDamage_NormalCheck) h.d *= 1 - info->ReduceDamage_Normal;
    if (info->BlockAttack && h.d <= info->BlockAttackDamage * static_cast<float>(info->Level)) h.d = 0;
    if (info->Boss10Skill2 && !h.artifactCheck && hero && (hero->Element == "빛" || hero->Element == "어둠")) h.d *= 0.5f;
    if (!h.towerAttackCheck) ArtifactApply1(hero, h.heroIndex, h.info, h.skill, h.critical, h.artifactCheck);
}

// The damage comes off the monster's health and counts for the score; its number shows.
void GameScene::HitTakeHealth(Hit& h) {
    MonsterInfo* info = h.info;
    h.f = info->MonsterDefFullCheck ? 1.0f : h.d;
    info->Hp -= h.f;
    DamageCheckLog = std::max(DamageCheckLog, h.f);
    if (!info->SummonMonsterCheck) {
        MonsterKillScore += static_cast<long long>(h.f);
        if (info->Hp < 0) {
            MonsterKillScore += static_cast<long long>(info->Hp);
            info->Hp = 0;
        }
    }
    MonsterHpBarColorSetting(info, h.hpbar);
    DamageTextMake(h.monster, h.f, h.critical, false, h.e, h.artifactCheck, info->DamageTextHPos);
    if (S().DamageCheckStageCheck) info->Hp = info->MaxHp;
}

// The monster died of this hit: rewards, its death, a chest, and the wave's check.
void GameScene::HitKill(Hit& h) {
    engine::World& w = world();
    Singleton& s = S();
    HeroInfo* hero = h.hero;
    MonsterInfo* info = h.info;
    GameObject* monster = h.monster;
    SoundSFX_Make(1, eSound_몬스터죽음, 0.09f, false, 1);
    if (h.skill && hero && hero->HeroNumber == 35) {
        const float mana = hero_grades::Hero35KillMana.At(hero->HeroMergeGrade);
        for (size_t i = 0; i < HeroList.size(); ++i) {
            HeroMpGetView(HeroList[i], i < HeroGradeList.size() ? HeroGradeList[i] : nullptr, mana);
            if (HeroList[i]) EffectMake(3, kManaEffect, HeroList[i]->gameObject(), 0.5f);
        }
    }
    ArtifactApply_MonsterBomb(h.f, info);
    GoldReward_MonsterKill += info->BossTypeCheck ? 10 : 1;
    EffectMake(3, kDeathEffect, monster, 0);
    const engine::Vector3 deathPoint = monster->position();
    MonsterDieMake(monster, h.hpbar, h.monsterIndex, info->BossTypeCheck);

    if (info->TreasureMonsterCheck) {
        ObjectPool* pool = ObjectPool::Instance(w);
        GameObject* chest = pool ? pool->PopFromPool("TreasureChest", w.find(battle_names::MonsterPool)) : nullptr;
        if (chest) {
            chest->setPosition(deathPoint);
            chest->setActive(true);
            if (GameObject* model = chest->childCount() > 0 ? chest->child(0) : nullptr)
                if (auto* anim = model->getComponent<engine::Animator>()) anim->setBool("Open", true);
        }
        GameObject* canvas = w.find(battle_names::Canvas);
        GameObject* icon = canvas ? engine::Resources::instantiate(w, TreasureChestItemTemplate, canvas) : nullptr;
        if (icon) {
            if (auto p = engine::worldToWidgetLocal(w, *canvas, deathPoint)) icon->setLocalPosition({p->x, p->y + 20, 0});
            icon->setActive(true);
        }
        startRoutine(TreasureChestRemove(2, engine::Weak<GameObject>(chest), engine::Weak<GameObject>(icon)));
    }

    if (!info->SummonMonsterCheck) {
        if (!s.SpecialStageCheck) GoldPoint += info->GoldPointGet;
        GoldPointView();
        HeroBuyTextColorSetting();
        ExpGet(1);
        if (info->BossTypeCheck)
            MonsterKillScoreNew += info->ScorePoint;
        else
            MonsterKillScoreNew += static_cast<long long>(static_cast<float>(info->ScorePoint) *
                                                          (1 + 0.1f * static_cast<float>(WaveNumber - 1)));
    }
    if (engine::Renderer* look = MonsterLook(monster)) look->clearPropertyBlock();
    MonsterDeathGameCheckCode(false);
}

// The monster lives on: it flashes white for a moment (once at a time).
void GameScene::HitFlash(Hit& h) {
    if (h.info->GethitCheck) return;
    h.info->GethitCheck = true;
    if (engine::Renderer* look = MonsterLook(h.monster)) look->setPropertyBlock(Mpb_RimColorW);
    startRoutine(ReturnColorDelay(0.2f, engine::Weak<GameObject>(h.monster)));
}

// The hero's running total in the damage list.
void GameScene::HitDamageList(Hit& h) {
    HeroInfo* hero = h.hero;
    if (h.towerAttackCheck || !h.heroActive) return;
    hero->AllDamageNum += engine::math::roundHalfEven(h.f);
    if (DamageViewContent && hero->DamageViewNum >= 0 &&
        static_cast<size_t>(hero->DamageViewNum) < DamageViewContent->childCount())
        SetText(DamageViewContent->child(static_cast<size_t>(hero->DamageViewNum))->findChild("DamageText"),
                DamageSimbolChange(hero->AllDamageNum));
}

void GameScene::HeroDamageAddReset() {
    if (!DamageViewContent) DamageViewContent = world().find("DamageViewContent");
    for (size_t i = 0; i < HeroList.size(); ++i) {
        if (HeroList[i]) HeroList[i]->AllDamageNum = 0;
        GameObject* badge = i < HeroGradeList.size() ? HeroGradeList[i] : nullptr;
        if (GameObject* back = badge ? badge->findChild("DamageBack") : nullptr)
            if (back->childCount() > 0) SetText(back->child(0), "0");
        if (DamageViewContent && i < DamageViewContent->childCount())
            SetText(DamageViewContent->child(i)->findChild("DamageText"), "0");
    }
}
