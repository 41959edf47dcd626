// Making monsters: one operation for every spawn and summon. It takes the object from the pool,
// fills its record from the catalogue, scales it by level and stage kind, places it on its path
// and gives it a health bar.

#include <bit>
#include <cmath>
#include <cstdint>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/monsters/MonsterCatalogue.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/field/monsters/MonsterHpbars.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;
using engine::Vector3;

// Turns a kind number into the number at the end of a pool key, so kind 6080 gives 19 and
// MonsterMake asks the pool for "MonsterRoot19". It expects a multiple of ten, since a level digit
// left on the number would miss its case. A kind that is not listed falls back on template 1.
// Results up to 32 are registered in every battle; a higher one also needs its number added in
// PoolEntries for the stages where the kind appears.
int GameScene::MonsterIDMat(int type) {
    switch (type) {
        case 10: return 1;
        case 20: return 2;
        case 30: return 3;
        case 40: return 7;
        case 50: return 5;
        case 60: return 25;
        case 70: return 4;
        case 80: return 24;
        case 90: return 6;
        case 100: return 26;
        case 110: return 27;
        case 120: return 28;
        case 130: return 29;
        case 140: return 8;
        case 150: return 30;
        case 160: return 33;
        case 170: return 34;
        case 180: return 35;
        case 190: return 36;
        case 200: return 37;
        case 210: return 38;
        case 220: return 40;
        case 230: return 41;
        case 240: return 43;
        case 250: return 44;
        case 260: return 46;
        case 270: return 47;
        case 280: return 49;
        case 290: return 50;
        case 1000: return 9;
        case 10000: return 22;
        case 10010: return 23;
        case 20000: return 13;
        case 20010: return 20;
        case 6000: return 10;
        case 6010: return 11;
        case 6020: return 12;
        case 6030: return 14;
        case 6040: return 15;
        case 6050: return 16;
        case 6060: return 17;
        case 6070: return 18;
        case 6080: return 19;
        case 6090: return 21;
        case 6100: return 31;
        case 6110: return 32;
        case 6120: return 39;
        case 6130: return 42;
        case 6140: return 45;
        case 6150: return 48;
        default: return 1;
    }
}

// Has to run before the first spawn: the colours that MonsterHpBarColorSetting reads are filled by
// the call at the end.
void GameScene::MonsterInit() {
    MonsterMoveLine = world().find("MonsterMoveLine");
    const bool tower = S().SpecialStageCheck;
    MonsterSlowSpeed = tower ? 0.6f : 0.3f;
    BossMonsterSlowSpeed = tower ? 0.9f : 0.8f;
    WorldBossMonsterSlowSpeed = 0.9f;
    StunRes = tower ? 0.3f : 1;
    // The wave-start button places itself once the panels have their sizes.
    if (hasMethod("WaveStartButtonPosSetting")) invoke("WaveStartButtonPosSetting", 0.1f);
    MonsterLevelHPbarColor();
}

// Slot 0 colours the last layer of health and slot 9 the tenth. Slot 10 is clear for a level 10
// monster at full health: its ratio is exactly 10, so the full back image shows slot 9 and the
// empty front image takes slot 10.
void GameScene::MonsterLevelHPbarColor() {
    const engine::Color layers[10] = {
        {1, 0.3f, 0.3f, 1},    {1, 0.6f, 0, 1},        {0.8867924f, 0.7959202f, 0.23843f, 1},
        {0.3f, 0.8f, 0, 1},    {0.16f, 0.6f, 0.25f, 1}, {0.26f, 0.78f, 0.78f, 1},
        {0.27f, 0.6f, 1, 1},   {0.6f, 0.5f, 0.9f, 1},   {0.8f, 0.44f, 0.81f, 1},
        {1, 1, 1, 1},
    };
    for (int i = 0; i < 10; ++i) MonsterHpbarColor[i] = layers[i];
    MonsterHpbarColor[10] = engine::Color::clear();
}

// With a null root this finds the first entry whose object is gone; otherwise it finds the entry
// holding that root. Both searches give -1 when nothing matches. The bar lists are paired by
// index, so the result also names the monster's bar in MonsterHpbarList.
int GameScene::MonsterListIndex(const GameObject* root) const {
    if (!root) {
        for (size_t i = 0; i < MonsterList.size(); ++i)
            if (!MonsterList[i].get()) return static_cast<int>(i);
        return -1;
    }
    // A live object is named by exactly one id, so the entries are compared without resolving
    // each of them (every hit and every death asks, on lists of hundreds).
    if (!root->alive()) return -1;
    // Both halves of the id in one compare.
    const uint64_t id = std::bit_cast<uint64_t>(root->id());
    const engine::Weak<GameObject>* entry = MonsterList.data();
    const size_t n = MonsterList.size();
    // The bit_cast compiles only while an id is trivially copyable and exactly eight bytes, so a
    // change to the id type shows up here at build time.
    auto at = [&](size_t i) { return std::bit_cast<uint64_t>(entry[i].id()) == id; };
    // The block test stops at the start of the four that hold the match, not at the match itself,
    // and i + 4 <= n keeps it from reading past the end.
    size_t i = 0;
    // Four entries a test: the list is scanned far more often than it is found early.
    for (; i + 4 <= n; i += 4)
        if (at(i) | at(i + 1) | at(i + 2) | at(i + 3)) break;
    // Finds the exact entry, or checks the up to three left over. With 10 entries and a match at
    // 6, the block loop breaks at 4 and this one walks 4, 5, 6.
    for (; i < n; ++i)
        if (at(i)) return static_cast<int>(i);
    return -1;
}

namespace {

// Gives null for a missing bar, too few children or a child without an Image, so callers test one
// pointer. The child order of the bar template matters: 1 is the back layer and 2 the front.
engine::Image* BarImage(GameObject* bar, size_t child) {
    GameObject* c = bar && bar->childCount() > child ? bar->child(child) : nullptr;
    return c ? c->getComponent<engine::Image>() : nullptr;
}

// What a player reads on a monster while its art is a placeholder: its kind, in the current
// language, with the kind's number where there are many of that kind.
std::string MonsterKindLabel(engine::World& w, int type) {
    const MonsterKind* kind = FindMonsterKind(type);
    auto& terms = w.service<engine::Localization>();
    if (!kind) return terms.translate("MonsterKindMonster");
    // A kind can carry more than one flag, so the order of these tests decides the label: world
    // boss and chest come before the plain boss test.
    if (kind->worldBoss) return terms.translate("MonsterKindWorldBoss");
    if (kind->treasure) return terms.translate("MonsterKindChest");
    if (type == 20000) return terms.translate("MonsterKindRunner");
    if (type == 20010) return terms.translate("MonsterKindGuard");
    // Boss kinds start at 6000 in steps of ten, so 6000 reads as boss 1 and 6150 as boss 16.
    if (kind->boss) return terms.translate("MonsterKindBoss") + " " + std::to_string((type - 5990) / 10);
    return terms.translate(kind->epic ? "MonsterKindEpic" : "MonsterKindMonster") + " " + std::to_string(type / 10);
}

}  // namespace

// Shows health as stacked layers of Hp_1Lv each. With Hp 250 and Hp_1Lv 100 the ratio is 2.5: the
// back image is full in colour 1, and the front image covers half of it in colour 2. As health
// falls below 200 the front drops to colour 1 and the back to colour 0.
void GameScene::MonsterHpBarColorSetting(MonsterInfo* monster, GameObject* monsterHpbar) {
    engine::Image* back = BarImage(monsterHpbar, 1);
    engine::Image* front = BarImage(monsterHpbar, 2);
    if (!monster || !back || !front) return;
    const float a = monster->Hp_1Lv > 0 ? monster->Hp / monster->Hp_1Lv : 0;
    const float k = std::floor(a);
    const float f = a - k;
    // The clamp comes before the cast, so a ratio above the table ends on slot 10 instead of
    // reading past it.
    auto layer = [&](float i) { return MonsterHpbarColor[static_cast<size_t>(std::clamp(i, 0.0f, 10.0f))]; };
    if (a <= 1) {
        back->setFillAmount(0);
        // At exactly one layer the ratio is 1 and its fraction 0, which has to be drawn as a full
        // bar.
        front->setFillAmount(f == 0 ? 1 : f);
        front->setColor(layer(0));
    } else {
        back->setFillAmount(1);
        back->setColor(layer(k - 1));
        front->setFillAmount(f);
        front->setColor(layer(k));
    }
}

// The number packs kind and level: 6083 is kind 6080 at level 4. The order of steps matters,
// because MonsterMakeInfo writes the base values, the level scales them, the stage kind may
// replace them, and the bar is coloured from the final result.
void GameScene::MonsterMake(int num, int pos, float posMoveX, float posMoveZ, bool summonCheck, int multiHoleNumber) {
    engine::World& w = world();
    Singleton& s = S();
    const int type = num / 10 * 10;
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* monsterPool = w.find(battle_names::MonsterPool);
    GameObject* root = pool ? pool->PopFromPool("MonsterRoot" + std::to_string(MonsterIDMat(type)), monsterPool) : nullptr;
    if (!root || root->childCount() == 0) {
        // A monster that cannot appear must not hold its wave open.
        engine::logWarning("battle", "몬스터 생성 실패: ", num);
        MonsterAllNum -= 1;
        if (RemainMonsterNumText) RemainMonsterNumText->setText(std::to_string(MonsterAllNum - MonsterDeathNum));
        return;
    }
    const bool tower = s.SpecialStageCheck;
    const int hole = std::clamp(multiHoleNumber, 0, static_cast<int>(MoveLineCountNew.size()) - 1);
    const int point = std::clamp(pos, 0, 64);

    auto* info = root->getComponent<MonsterInfo>();
    if (!info) info = root->addComponent<MonsterInfo>();
    GameObject* model = root->child(0);
    auto* pattern = model->getComponent<MonsterPattern1>();
    // A pooled model keeps the pattern component from its last use, so a reused one is restarted
    // below, while one that was just added is not.
    const bool reused = pattern != nullptr;
    if (!pattern) pattern = model->addComponent<MonsterPattern1>();
    // The tower sets position and path line before BehaviourStart and activation, so a reused
    // pattern already has both when it restarts. Other stages place the root after the record is
    // filled.
    if (tower) {
        Vector3 p = MonsterMoveLinePointNew[hole][point];
        root->setPosition({p.x + posMoveX, 0, p.z + posMoveZ});
        pattern->MoveLineHoleNumber = hole;
    }
    if (reused) pattern->BehaviourStart();

    root->setActive(true);
    // Everything below that reads speeds, Hp_1Lv, Defense or the type flags depends on this call
    // having filled them for this kind.
    info->MonsterMakeInfo(type, WaveNumber);
    // One template serves several kinds, so the label is the kind's, set at every spawn.
    for (engine::SpriteRenderer* look : model->getComponentsInChildren<engine::SpriteRenderer>(true))
        look->setLabel(MonsterKindLabel(w, type));
    if (!tower) {
        Vector3 p = MonsterMoveLinePoint[point];
        root->setPosition({p.x + posMoveX, 0, p.z + posMoveZ});
    }
    pattern->GroundPointCount = pos + 1;
    Vector3 e = root->localEulerAngles();
    root->setLocalEulerAngles({e.x, 180, e.z});
    if (auto* anim = model->getComponent<engine::Animator>()) {
        anim->setFloat("AttackSpeed", info->AniSpeed_Attack);
        anim->setFloat("WalkSpeed", info->AniSpeed_Walk);
        anim->setFloat("IdleSpeed", info->AniSpeed_Idle);
    }

    GameObject* hpCanvas = w.find("MonsterHpCanvas");
    // The pool cannot be null here: without one, root is null too and the method has already
    // returned.
    GameObject* bar = pool->PopFromPool("MonsterHpMpbarRoot", hpCanvas);
    if (bar) {
        if (hpCanvas && bar->parent() != hpCanvas) bar->setParent(hpCanvas, false);
        bar->setActive(true);
        // A pooled bar may still have the 1.8 scale of a boss, so it is set back before use.
        bar->setLocalScale({1, 1, 1});
        engine::WidgetFollow follow(w);
        // Puts the bar over the monster at once instead of leaving it where its last use ended
        // until the next MonsterHpbarUpdate.
        PlaceMonsterHpbar(follow, bar, root, info->MonsterHpbarOffset * ScreenRate);
        if (engine::Image* front = BarImage(bar, 2)) front->setFillAmount(1);
    }

    // The last digit plus one is the level, so it runs from 1 to 10. At level 4 health becomes
    // four times Hp_1Lv, which the bar draws as four layers. Defense is multiplied in place, so
    // this must happen once per MonsterMakeInfo.
    info->Level = num % 10 + 1;
    info->MaxHp = info->Hp = info->Hp_1Lv * static_cast<float>(info->Level);
    info->Defense *= static_cast<float>(info->Level);
    info->SummonMonsterCheck = summonCheck;

    // Setting all three to one value makes the ratio 1, so the bar shows a single full layer and
    // the level no longer affects health.
    auto health = [&](float hp) { info->MaxHp = info->Hp = info->Hp_1Lv = hp; };
    // The first stage flag that is set decides. With none of them set, the level-scaled health
    // from above stays.
    if (s.RankingStageCheck) {
        // The gain grows with the wave: wave 20 adds 20 * 0.015 = 0.3 to the speed that
        // MonsterMakeInfo gave.
        info->MoveSpeed = info->MoveSpeedValue = info->MoveSpeed + static_cast<float>(WaveNumber) * 0.015f;
        if (info->RankingMonster) {
            health(RankingMonsterHPWave);
            info->Element = RankingMonsterElementWave;
        } else if (info->BossTypeCheck) {
            health(type == 6080 ? 1000 : RankingBossHP);
        } else {
            health(type == 30 || type == 20000 ? RankingMonsterHPWave * 0.1f : RankingMonsterHPWave);
        }
    } else if (s.FightStageCheck) {
        info->MoveSpeed = info->MoveSpeedValue = info->MoveSpeed + static_cast<float>(WaveNumber) * 0.02f;
        // Here the boss test comes before the ranking test, the reverse of the ranking stage, so a
        // kind with both flags gets the boss health.
        if (info->BossTypeCheck) {
            health(RankingBossHP);
        } else if (info->RankingMonster) {
            health(RankingMonsterHPWave);
            info->Element = RankingMonsterElementWave;
        } else {
            // With RankingBossHP at 10000, kind 20000 gets 200, kind 30 gets 100 and the others
            // 800.
            health(RankingBossHP * (type == 20000 ? 0.02f : type == 30 ? 0.01f : 0.08f));
        }
    } else if (tower) {
        if (info->BossTypeCheck) {
            health(RankingBossHP);
        } else if (summonCheck) {
            health(RankingMonsterHPWave * 1.5f);
        } else if (info->EpicMonsterCheck) {
            health(RankingMonsterHPWave * 5);
        } else {
            health(RankingMonsterHPWave);
            info->Element = RankingMonsterElementWave;
        }
    }
    // Runs after the stage branches, so a world boss ends with WorldBossHP whatever they set. Its
    // speed grows with level instead: level 4 adds 0.08.
    if (info->WorldBossTypeCheck) {
        info->MoveSpeed = info->MoveSpeedValue = info->MoveSpeed + static_cast<float>(info->Level) * 0.02f;
        health(WorldBossHP);
    }

    // The icon and colours wait until here because the branches above may still change Element and
    // health.
    if (bar) {
        if (GameObject* icons = bar->findChild("ElementIcon")) {
            for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(false);
            // A result outside the icon children leaves all icons hidden.
            int shown = Singleton::HeroElementSetting(info->Element);
            if (shown >= 0 && static_cast<size_t>(shown) < icons->childCount()) icons->child(shown)->setActive(true);
        }
        MonsterHpBarColorSetting(info, bar);
        GameObject* icons = bar->findChild("ElementIcon");
        GameObject* bossFrame = bar->findChild("BossRoot");
        const bool boss = info->BossTypeCheck;
        if (boss) bar->setLocalScale({1.8f, 1.8f, 1.8f});
        // Frame, icon scale and icon position are written for bosses and others alike, since a
        // pooled bar may come back from the other sort.
        if (bossFrame) bossFrame->setActive(boss);
        if (icons) {
            float sc = boss ? 0.2f : 0.25f;
            icons->setLocalScale({sc, sc, sc});
            Vector3 lp = icons->localPosition();
            icons->setLocalPosition({boss ? -20.5f : -22.0f, lp.y, 0});
        }
    }
    // Both lists grow together even when bar is null, because MonsterHpbarUpdate pairs them by
    // index and skips an empty bar.
    MonsterHpbarList.emplace_back(bar);
    MonsterList.emplace_back(root);

    // A pooled record may still hold these from its last use.
    info->CharacterAttackCheck = info->MoveStopSkill_GethitCheck = info->Hero6Skill_GethitCheck = false;
    info->StunTime = 0;
    // The effect root stays on the pooled object, so it is made once. The name has to be set
    // because this test looks it up by name on the next spawn.
    if (!root->findChild("EffectRoot"))
        if (GameObject* fx = engine::Resources::instantiate(w, "2Monster/EffectRoot", root)) fx->setName("EffectRoot");
    if (model->childCount() > 0)
        if (auto* r = model->child(0)->getComponent<engine::Renderer>()) r->clearPropertyBlock();
    // MonsterMake does not raise MonsterAllNum for a monster it makes; it only takes one off when
    // the spawn fails.
    if (RemainMonsterNumText) RemainMonsterNumText->setText(std::to_string(MonsterAllNum - MonsterDeathNum));
}

void GameScene::MonsterSkillSummonDelay(float time, int monsterNum, MonsterInfo* /*monsterinfo*/, int rand,
                                        float posMoveX, float posMoveZ, int holeNum) {
    startRoutine(MonsterSkillSummon(time, monsterNum, rand, posMoveX, posMoveZ, holeNum));
}

// The routine holds plain values, so nothing in it refers to the summoner once the wait is over.
// Here rand is the path point that MonsterMake takes as pos, and the monster is made with the
// summon flag set.
engine::Routine GameScene::MonsterSkillSummon(float time, int monsterNum, int rand, float posMoveX, float posMoveZ,
                                              int holeNum) {
    co_await engine::wait::seconds(time);
    SoundSFX_Boss_Sumon2();
    MonsterMake(monsterNum, rand, posMoveX, posMoveZ, true, holeNum);
}

void GameScene::Boss1_Skill_1(int num, float time) { startRoutine(Boss1_Skill_1_Reset(num, time)); }

engine::Routine GameScene::Boss1_Skill_1_Reset(int num, float time) {
    co_await engine::wait::seconds(time);
    // The tile is looked up after the wait, not before, so the flag is cleared on whatever the
    // slot holds by then.
    if (num >= 0 && num < static_cast<int>(GroundObject.size()) && GroundObject[num])
        GroundObject[num]->Gound_Attack_X_Check = false;
}
