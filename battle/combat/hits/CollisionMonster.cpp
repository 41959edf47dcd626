// The one routine every hit on a monster goes through, whatever delivered it: it turns the base
// damage into the final damage (artifacts, skill rules, marks and zones, criticals, options,
// elements, boss stances), takes it off the monster, shows it, and settles a kill.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/SkillETCInfo.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/anim/Animator.h"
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

void SetText(GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

}  // namespace

float GameScene::HeroElementDamageSetting(const std::string& attack, const std::string& target) {
    // Fire beats wood, wood beats water, water beats fire; light and dark beat each other.
    static const char* const kOrder[5] = {"불", "물", "나무", "빛", "어둠"};
    static const float kTable[5][5] = {{1, 0.7f, 1.5f, 1, 1},
                                       {1.5f, 1, 0.7f, 1, 1},
                                       {0.7f, 1.5f, 1, 1, 1},
                                       {1, 1, 1, 1, 1.5f},
                                       {1, 1, 1, 1.5f, 1}};
    auto index = [](const std::string& e) {
        for (int i = 0; i < 5; ++i)
            if (e == kOrder[i]) return i;
        return -1;
    };
    const int a = index(attack), t = index(target);
    if (a < 0 || t < 0) return 1;
    return kTable[a][t];
}

void GameScene::Collision_Monster(GameObject* weaponObj, HeroInfo* hero, GameObject* monster, float damage,
                                  bool skillCheck, bool dotSkillCheck, bool artifactCheck, bool towerAttackCheck) {
    if (GameOverCheck || !monster || !monster->activeInHierarchy()) return;
    auto* info = monster->getComponent<MonsterInfo>();
    if (!info) return;
    engine::World& w = world();
    Singleton& s = S();

    const int monsterIndex = MonsterListIndex(monster);
    GameObject* hpbar = monsterIndex >= 0 && monsterIndex < static_cast<int>(MonsterHpbarList.size())
                            ? MonsterHpbarList[static_cast<size_t>(monsterIndex)].get()
                            : nullptr;
    // A hit without a hero is only valid as a hero-less (tower or artifact) hit.
    if (!hero) towerAttackCheck = artifactCheck = true;
    const bool heroActive = hero && hero->gameObject() && hero->gameObject()->activeInHierarchy();
    int heroIndex = 0;
    if (!towerAttackCheck && heroActive)
        for (size_t i = 0; i < HeroList.size(); ++i)
            if (HeroList[i] == hero) heroIndex = static_cast<int>(i);
    GameObject* badge = heroIndex < static_cast<int>(HeroGradeList.size()) ? HeroGradeList[static_cast<size_t>(heroIndex)]
                                                                           : nullptr;

    if (info->Hp <= 0) return;

    float d = damage * (1 + info->Hero26Skill_AddATKValue);
    bool skill = false;
    bool critical = false;

    if (!towerAttackCheck) {
        d = ArtifactApply_Damage(hero, d, monster);
        if (!skillCheck) {
            if (heroActive && !hero->MpNotGetCheck && !hero->Option_RangeAttackCheck && !artifactCheck)
                HeroMpGetView(hero, badge, hero->AttackGetMp);
        } else {
            if (!HeroSkillHitRule(weaponObj, hero, monster, info, d, dotSkillCheck)) return;
            // A rule may have ended the monster's life or its object (a chained hit).
            if (!monster->activeInHierarchy() || info->Hp <= 0) return;
            const int n = hero->HeroNumber;
            skill = !(n == 23 || n == 25 || n == 30);

            if (info->Hero34Skill_Check) {
                if (!hero->Hero34Skill_MCheck) {
                    d *= 1 + info->Hero34Skill_AddATK;
                    info->Hero34Skill_AddATK = 0;
                    info->Hero34Skill_Check = false;
                    GameObject* mark = monster->find("EffectRoot/Hero34Skill");
                    if (mark && mark->childCount() > 0)
                        if (ObjectPool* pool = ObjectPool::Instance(w))
                            pool->PushToPool(mark->child(0)->name(), mark->child(0), w.find("EffectPool"));
                }
                hero->Hero34Skill_MCheck = false;
            }
        }
    }

    if (info->Hero18Skill_CollCheck) {
        // Standing in several fields counts the strongest one only.
        float best = 0;
        for (const auto& zone : info->Hero18SkillObjList)
            if (GameObject* z = zone.get())
                if (auto* etc = z->getComponent<SkillETCInfo>())
                    if (etc->Hero18Skill_AddATK > best) best = etc->Hero18Skill_AddATK;
        d *= 1 + best;
    }

    if (!towerAttackCheck) {
        d *= hero->AttackSkillAddPer;
        const float r = w.random().range(0.01f, 100.0f);
        critical = hero->CriticalChance + hero->Hero24Skill_CriChanceV >= r || (skill && hero->HeroNumber == 13) ||
                   info->Cri100PerSkill_GethitCheck;
        if (critical) {
            hero->Hero5SkillCheck = true;
            d *= hero->CriticalATK;
            SoundSFX_Make(1, eSound_몬스터타격음_크리티컬, 0.25f, false, 1.2f);
        } else {
            SoundSFX_Make(1, eSound_몬스터타격음, 0.15f, false, 1.6f);
        }
        const HeroOptionValue* option = hero->HeroNumber >= 0 &&
                                                static_cast<size_t>(hero->HeroNumber) < s.HeroOptionValueList.size()
                                            ? &s.HeroOptionValueList[static_cast<size_t>(hero->HeroNumber)]
                                            : nullptr;
        if (info->BossTypeCheck && option && option->보스공격력 != 0) d *= 1 + option->보스공격력 * 0.01f;

        if (!skill && !artifactCheck && option) {
            auto roll = [&](float value) { return value != 0 && value >= w.random().range(0.001f, 100.0f); };
            if (!info->BossTypeCheck) {
                if (roll(option->즉사)) d = info->Hp;
                if (roll(option->스턴)) MonsterStunAttack(1.0f, monster, info);
                if (roll(option->넉백)) MonsterBackMoveAttack(info, monster, 0.1f);
            }
            if (info->HeroOption_RangeAttackCheck) {
                // This hit is itself a splash of the area option: it does not spread again.
                info->HeroOption_RangeAttackCheck = false;
                hero->Option_RangeAttackCheck = false;
            } else if (roll(option->범위공격확률)) {
                if (GameObject* fx = SkillObject(monster, "OptionEffect11")) startRoutine(RemoveEffect(2, fx));
                const engine::Vector3 centre = monster->position();
                engine::QueryFilter filter;
                filter.layerMask = static_cast<uint32_t>(Monster_m_Mask);
                std::vector<engine::Weak<GameObject>> near;
                for (engine::Collider* c : w.service<engine::Physics>().overlapSphere(centre, 0.8f, filter)) {
                    GameObject* o = c ? c->gameObject() : nullptr;
                    if (!o || o == monster || !o->activeInHierarchy()) continue;
                    if (engine::Vector3::distance(o->position(), centre) >= 0.8f) continue;
                    near.emplace_back(o);
                }
                for (const auto& weak : near) {
                    GameObject* o = weak.get();
                    auto* other = o ? o->getComponent<MonsterInfo>() : nullptr;
                    if (!other || !o->activeInHierarchy()) continue;
                    hero->Option_RangeAttackCheck = true;
                    other->HeroOption_RangeAttackCheck = true;
                    Collision_Monster(nullptr, hero, o, hero->HeroATK, false, false, false, false);
                }
                if (!monster->activeInHierarchy() || GameOverCheck) return;
            }
        }
    }

    float e = 1;
    if (!towerAttackCheck && !s.DamageCheckStageCheck) {
        e = HeroElementDamageSetting(hero->Element, info->Element);
        if (!artifactCheck) {
            d *= e;
        } else if (hero->Artifact_DoubleAttackCheck) {
            d *= e;
            hero->Artifact_DoubleAttackCheck = false;
        }
    }
    if (!skill && info->ReduceDamage_NormalCheck) d *= 1 - info->ReduceDamage_Normal;
    if (info->BlockAttack && d <= info->BlockAttackDamage * static_cast<float>(info->Level)) d = 0;
    if (info->Boss10Skill2 && !artifactCheck && hero && (hero->Element == "빛" || hero->Element == "어둠")) d *= 0.5f;
    if (!towerAttackCheck) ArtifactApply1(hero, heroIndex, monster, skill, critical, artifactCheck);

    const float f = info->MonsterDefFullCheck ? 1.0f : d;
    info->Hp -= f;
    DamageCheckLog = std::max(DamageCheckLog, f);
    if (!info->SummonMonsterCheck) {
        MonsterKillScore += static_cast<long long>(f);
        if (info->Hp < 0) {
            MonsterKillScore += static_cast<long long>(info->Hp);
            info->Hp = 0;
        }
    }
    MonsterHpBarColorSetting(info, hpbar);
    DamageTextMake(monster, f, critical, false, e, artifactCheck, info->DamageTextHPos);
    if (s.DamageCheckStageCheck) info->Hp = info->MaxHp;

    if (info->Hp <= 0) {
        SoundSFX_Make(1, eSound_몬스터죽음, 0.09f, false, 1);
        if (skill && hero && hero->HeroNumber == 35) {
            const float mana = hero_grades::Hero35KillMana.At(hero->HeroMergeGrade);
            for (size_t i = 0; i < HeroList.size(); ++i) {
                HeroMpGetView(HeroList[i], i < HeroGradeList.size() ? HeroGradeList[i] : nullptr, mana);
                if (HeroList[i]) EffectMake(3, "SkillEffect_MPGet", HeroList[i]->gameObject(), 0.5f);
            }
        }
        ArtifactApply_MonsterBomb(f, monster);
        GoldReward_MonsterKill += info->BossTypeCheck ? 10 : 1;
        EffectMake(3, "MonsterDeathEffect", monster, 0);
        const engine::Vector3 deathPoint = monster->position();
        MonsterDieMake(monster, hpbar, monsterIndex, info->BossTypeCheck);

        if (info->TreasureMonsterCheck) {
            ObjectPool* pool = ObjectPool::Instance(w);
            GameObject* chest = pool ? pool->PopFromPool("TreasureChest", w.find("MonsterPool")) : nullptr;
            if (chest) {
                chest->setPosition(deathPoint);
                chest->setActive(true);
                if (GameObject* model = chest->childCount() > 0 ? chest->child(0) : nullptr)
                    if (auto* anim = model->getComponent<engine::Animator>()) anim->setBool("Open", true);
            }
            GameObject* canvas = w.find("Canvas");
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
    } else if (!info->GethitCheck) {
        info->GethitCheck = true;
        if (engine::Renderer* look = MonsterLook(monster)) look->setPropertyBlock(Mpb_RimColorW);
        startRoutine(ReturnColorDelay(0.2f, engine::Weak<GameObject>(monster)));
    }

    if (!towerAttackCheck && heroActive) {
        hero->AllDamageNum += engine::math::roundHalfEven(f);
        if (DamageViewContent && hero->DamageViewNum >= 0 &&
            static_cast<size_t>(hero->DamageViewNum) < DamageViewContent->childCount())
            SetText(DamageViewContent->child(static_cast<size_t>(hero->DamageViewNum))->findChild("DamageText"),
                    DamageSimbolChange(hero->AllDamageNum));
    }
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
