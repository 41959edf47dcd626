/*
 * Tests what one hit does to a monster and what follows from it: damage, mana, tint, kill rewards,
 * stuns, knock-backs, the wave clear and the damage numbers. HitBattle supplies a running stage, a
 * monster with huge health and a hero whose chances are set to zero, so a test switches on only
 * the rule it checks. Most tests call Collision_Monster directly and read the monster, hero and
 * scene afterwards. Delayed effects are reached by advancing frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleFixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// A normal stage with one live monster and a bare hero record (not placed, so it has no badge).
struct HitBattle : BattleFixture {
    // The hero is made by hand and is not in HeroList, so a test that needs the scene to see it
    // must add it there.
    GameScene* g = nullptr;
    HeroInfo* hero = nullptr;

    HitBattle() {
        g = enterNormal(1, 1);
        hero = w->createObject("TestHero")->addComponent<HeroInfo>();
        w.frames(1);
    }
    // Relies on MonsterMake appending to MonsterList, since it takes the last entry as the new
    // monster.
    GameObject* spawn() {
        g->MonsterMake(10, 0, 0, 0, false, 0);
        GameObject* m = g->MonsterList.back().get();
        MonsterInfo* i = info(m);
        // No damage used in the modifier table can kill at this health. A float near one million
        // still holds whole numbers exactly, so the health lost can be compared with the expected
        // damage.
        i->MaxHp = i->Hp = i->Hp_1Lv = 1000000;
        // Wood takes 1.5 times the damage from the plain hero's fire, which is why a hit of 100
        // normally deals 150.
        i->Element = "나무";
        i->GoldPointGet = 10;
        return m;
    }
    static MonsterInfo* info(GameObject* m) { return m->getComponent<MonsterInfo>(); }
    // Puts the hero and its option row back to a neutral state, so that a hit involves no chance
    // and no bonus. Both sources of critical chance are zeroed, and the mana limit is far above
    // the 5 gained per hit.
    void plainHero() {
        hero->HeroNumber = 1;
        hero->Element = "불";
        hero->CriticalChance = 0;
        hero->Hero24Skill_CriChanceV = 0;
        hero->CriticalATK = 2;
        hero->AttackSkillAddPer = 1;
        hero->AttackGetMp = 5;
        hero->MaxMp = 1000;
        hero->Mp = 0;
        hero->HeroATK = 100;
        hero->Option_RangeAttackCheck = false;
        S().HeroOptionValueList.at(1) = HeroOptionValue();
    }
    // Row 1 belongs to the HeroNumber that plainHero sets, so the two have to change together.
    HeroOptionValue& option() { return S().HeroOptionValueList.at(1); }
};

}  // namespace

TEST(HitResolution, ModifiersOfTheChain) {
    struct Case {
        const char* what;
        std::function<void(HitBattle&, MonsterInfo&)> setUp;
        float damage;
        bool skill;
        float dealt;
    };
    // The factors multiply. A critical fire hit on wood is 100 * 2 * 1.5 = 300, and a stack of 0.5
    // gives 100 * 1.5 * 1.5 = 225. The reduce stance takes its share off: 150 * (1 - 0.2) = 120.
    // The block limit is 1200 * level 3 = 3600 and includes that value, so 3601 goes through
    // whole. Instant kill replaces the damage with the health of 1000, which water then cuts to
    // 700.
    const Case cases[] = {
        {"fire on wood", [](HitBattle&, MonsterInfo&) {}, 100, false, 150},
        {"fire on water", [](HitBattle&, MonsterInfo& m) { m.Element = "물"; }, 100, false, 70},
        {"light on dark", [](HitBattle& b, MonsterInfo& m) { b.hero->Element = "빛"; m.Element = "어둠"; }, 100, false, 150},
        {"no element text", [](HitBattle& b, MonsterInfo&) { b.hero->Element = ""; }, 100, false, 100},
        {"defence plays no part", [](HitBattle&, MonsterInfo& m) { m.Defense = 5000; }, 100, false, 150},
        {"critical before the element", [](HitBattle& b, MonsterInfo&) { b.hero->CriticalChance = 100; }, 100, false, 300},
        {"hero 13's skill is always critical", [](HitBattle& b, MonsterInfo&) { b.hero->HeroNumber = 13; }, 100, true, 300},
        {"hero 14's debuff makes every hit critical",
         [](HitBattle&, MonsterInfo& m) { m.Cri100PerSkill_GethitCheck = true; }, 100, false, 300},
        {"skill multiplier", [](HitBattle& b, MonsterInfo&) { b.hero->AttackSkillAddPer = 1.5f; }, 100, false, 225},
        {"hero 26's stacks", [](HitBattle&, MonsterInfo& m) { m.Hero26Skill_AddATKValue = 0.5f; }, 100, false, 225},
        {"boss damage option on a boss",
         [](HitBattle& b, MonsterInfo& m) { m.BossTypeCheck = true; b.option().보스공격력 = 50; }, 100, false, 225},
        {"boss damage option on a normal monster", [](HitBattle& b, MonsterInfo&) { b.option().보스공격력 = 50; }, 100, false, 150},
        {"reduce stance on a normal hit",
         [](HitBattle&, MonsterInfo& m) { m.ReduceDamage_NormalCheck = true; m.ReduceDamage_Normal = 0.2f; }, 100, false, 120},
        {"reduce stance spares skill hits",
         [](HitBattle&, MonsterInfo& m) { m.ReduceDamage_NormalCheck = true; m.ReduceDamage_Normal = 0.2f; }, 100, true, 150},
        {"block at the threshold",
         [](HitBattle& b, MonsterInfo& m) { b.hero->Element = ""; m.BlockAttack = true; m.BlockAttackDamage = 1200; m.Level = 3; },
         3600, false, 0},
        {"block above the threshold",
         [](HitBattle& b, MonsterInfo& m) { b.hero->Element = ""; m.BlockAttack = true; m.BlockAttackDamage = 1200; m.Level = 3; },
         3601, false, 3601},
        {"shield deals exactly one", [](HitBattle&, MonsterInfo& m) { m.MonsterDefFullCheck = true; }, 5000, false, 1},
        {"shield turns a block into one",
         [](HitBattle& b, MonsterInfo& m) { b.hero->Element = ""; m.MonsterDefFullCheck = true; m.BlockAttack = true; m.BlockAttackDamage = 1e6f; },
         10, false, 1},
        {"boss 10's stance halves light",
         [](HitBattle& b, MonsterInfo& m) { b.hero->Element = "빛"; m.Element = "불"; m.Boss10Skill2 = true; }, 100, false, 50},
        {"boss 10's stance ignores fire", [](HitBattle&, MonsterInfo& m) { m.Boss10Skill2 = true; }, 100, false, 150},
        {"instant kill deals the monster's health, then the element",
         [](HitBattle& b, MonsterInfo& m) { m.Hp = 1000; m.Element = "물"; b.option().즉사 = 100; }, 10, false, 700},
        {"instant kill never on a boss",
         [](HitBattle& b, MonsterInfo& m) { m.Hp = 1000; m.BossTypeCheck = true; b.option().즉사 = 100; }, 10, false, 15},
        {"instant kill is no skill-hit option",
         [](HitBattle& b, MonsterInfo& m) { m.Hp = 1000; b.option().즉사 = 100; }, 10, true, 15},
    };
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    // Copies only the MonsterRecord part, which holds the values that the cases change.
    const MonsterRecord fresh = *mi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restoring just the record keeps the component itself in place on its object. This has to
        // come before setUp, or the case's own changes would be lost. It also gives back the
        // health, so hits do not add up from case to case.
        static_cast<MonsterRecord&>(*mi) = fresh;
        b.plainHero();
        c.setUp(b, *mi);
        const float before = mi->Hp;
        b.g->Collision_Monster(nullptr, b.hero, m, c.damage, c.skill, false, false, false);
        EXPECT_FLOAT_EQ(before - mi->Hp, c.dealt);
        // The biggest hit is remembered for the stage-end log.
        EXPECT_GE(b.g->DamageCheckLog, c.dealt);
    }
}

TEST(HitResolution, HitsWithoutAHeroAreNeverCriticalAndIgnoreElements) {
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    mi->Cri100PerSkill_GethitCheck = true;  // would make a hero's hit critical
    // With no hero there is no attacker's element or critical damage to apply, so 100 stays 100
    // even against wood.
    b.g->Collision_Monster(nullptr, nullptr, m, 100, false, false, true, true);
    EXPECT_FLOAT_EQ(mi->MaxHp - mi->Hp, 100);
}

TEST(HitResolution, NormalHitsGiveManaSkillAndArtifactHitsDoNot) {
    HitBattle b;
    GameObject* m = b.spawn();
    b.plainHero();
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, false, false);
    EXPECT_FLOAT_EQ(b.hero->Mp, 5);
    b.g->Collision_Monster(nullptr, b.hero, m, 10, true, false, false, false);
    // Only the third flag differs from the first hit, and that alone is enough to withhold the
    // mana.
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, true, false);
    // The lock on the hero stops even a normal hit from giving mana, so the total stays at the 5
    // from the first one.
    b.hero->MpNotGetCheck = true;
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, false, false);
    EXPECT_FLOAT_EQ(b.hero->Mp, 5);
}

TEST(HitResolution, AFlashTintsTheLookForAFifthOfASecondAndEndsInTheSlowTint) {
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    engine::Renderer* look = m->child(0)->child(0)->getComponent<engine::Renderer>();
    ASSERT_NE(look, nullptr);
    // The two property blocks get different contents, so the final comparison can tell the slow
    // tint from the flash.
    b.g->Mpb_RimColorW.setColor("_RimColor", engine::Color(1, 1, 1, 1));
    b.g->Mpb_SlowColor.setColor("_Color", engine::Color(0, 0, 1, 1));
    b.plainHero();
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, false, false);
    EXPECT_TRUE(mi->GethitCheck);
    EXPECT_TRUE(look->hasPropertyBlock());
    // The slow begins while the flash is still showing, so the flash's end has to put the slow
    // tint on and not just clear the look.
    mi->SlowTime = 5;
    b.w.frames(13);  // 0.2 s and a frame
    EXPECT_FALSE(mi->GethitCheck);
    ASSERT_TRUE(look->hasPropertyBlock());
    EXPECT_EQ(look->propertyBlock(), b.g->Mpb_SlowColor);
}

TEST(HitResolution, AKillPaysOnceCountsTheWaveAndReturnsTheMonsterLater) {
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    // A hit of 120 on 50 health leaves 70 of overkill. The hero's element is emptied below, so no
    // factor changes the 120.
    mi->MaxHp = mi->Hp = 50;
    mi->ScorePoint = 200;
    b.plainHero();
    b.hero->Element = "";
    // One death stays below a total of five, so the wave does not clear and its 100 gold cannot
    // mix with the monster's 10.
    b.g->MonsterAllNum = 5;
    b.g->WaveNumber = 11;
    const int gold = b.g->GoldPoint;
    const long long score = b.g->MonsterKillScore;
    const int generation = mi->DeathGeneration;
    b.g->Collision_Monster(nullptr, b.hero, m, 120, false, false, false, false);
    EXPECT_EQ(b.g->GoldPoint, gold + 10);
    EXPECT_EQ(b.g->MonsterKillScore, score + 50);  // the overkill is taken off
    EXPECT_FLOAT_EQ(b.hero->AllDamageNum, 120);    // the meter counts it
    EXPECT_EQ(b.g->GoldReward_MonsterKill, 1);
    // Wave 11 is ten waves after the first, so the 200 points become 200 * (1 + 10 * 0.1) = 400.
    EXPECT_EQ(b.g->MonsterKillScoreNew, 400);  // +10 % a wave after the first
    EXPECT_EQ(b.g->MonsterDeathNum, 1);
    // Compared with the value read before the hit, because what counts is one step per death and
    // not the starting number.
    EXPECT_EQ(mi->DeathGeneration, generation + 1);
    EXPECT_FALSE(m->activeSelf());
    // Later hits on the dead monster change nothing.
    b.g->Collision_Monster(nullptr, b.hero, m, 120, false, false, false, false);
    b.g->MonsterDieMake(m, nullptr, 0, false);  // a stray second removal pays nothing either
    EXPECT_EQ(b.g->GoldPoint, gold + 10);
    EXPECT_EQ(b.g->GoldReward_MonsterKill, 1);
    // The dead monster stays listed for 5 s, then goes back to the pool.
    EXPECT_EQ(b.g->MonsterListIndex(m), 0);
    // 300 frames are the 5 seconds, and one more lets the return take place.
    b.w.frames(301);
    EXPECT_EQ(b.g->MonsterListIndex(m), -1);
    EXPECT_EQ(m->parent(), b.w->find("MonsterPool"));
}

TEST(HitResolution, SummonedKillsPayNothingButCountTheWeightedKill) {
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    mi->MaxHp = mi->Hp = 50;
    // The summon mark alone turns off the gold and both scores, while GoldReward_MonsterKill still
    // goes up by one.
    mi->SummonMonsterCheck = true;
    b.plainHero();
    const int gold = b.g->GoldPoint;
    b.g->Collision_Monster(nullptr, b.hero, m, 120, false, false, false, false);
    EXPECT_EQ(b.g->GoldPoint, gold);
    EXPECT_EQ(b.g->MonsterKillScore, 0);
    EXPECT_EQ(b.g->MonsterKillScoreNew, 0);
    EXPECT_EQ(b.g->GoldReward_MonsterKill, 1);
}

TEST(StatusEffects, StunsAndKnockBacks) {
    HitBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* mi = HitBattle::info(m);
    b.g->MonsterStunAttack(1.0f, m, mi);
    EXPECT_FLOAT_EQ(mi->StunTime, 1.0f);
    mi->StunTime = 1.2f;
    // A stun of 1.0 would cut the 1.2 still running, so the longer time has to win.
    b.g->MonsterStunAttack(1.0f, m, mi);  // never shortens a running stun
    EXPECT_FLOAT_EQ(mi->StunTime, 1.2f);
    mi->StunTime = 0;
    // Bosses cannot be stunned. The mark is removed again below so that the knock-backs meet a
    // normal monster.
    mi->BossTypeCheck = true;
    b.g->MonsterStunAttack(1.0f, m, mi);
    EXPECT_FLOAT_EQ(mi->StunTime, 0);
    mi->BossTypeCheck = false;

    // A short knock-back inside a longer one does not end it early.
    b.g->MonsterBackMoveAttack(mi, m, 0.5f);
    b.w.frames(6);
    b.g->MonsterBackMoveAttack(mi, m, 0.1f);
    b.w.frames(12);  // the short timer has ended
    EXPECT_TRUE(mi->MonsterBackMoveCheck);
    b.w.frames(20);  // past the long one
    EXPECT_FALSE(mi->MonsterBackMoveCheck);

    // Set after the earlier knock-backs have ended, so a true flag could only come from the
    // refused one.
    mi->UnStopableCheck = true;
    b.g->MonsterBackMoveAttack(mi, m, 0.5f);
    EXPECT_FALSE(mi->MonsterBackMoveCheck);
}

// The bonus is a share of the score of 10000 that shrinks with the time taken: 30 percent at 30
// seconds, 12.5 percent at 60 and nothing at 90.
TEST(WaveClear, FastClearBonusByWaveTime) {
    struct Case {
        float seconds;
        long long bonus;
    } cases[] = {{30, 3000}, {60, 1250}, {90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Each case needs its own battle, because a clear moves the wave number on and changes the
        // gold and the bonus.
        HitBattle b;
        GameScene* g = b.g;
        g->WaveNumber = 3;
        g->WaveNumberAll = 10;
        g->MonsterKillScore = 10000;
        g->WavePlayTime = c.seconds;
        const int gold = g->GoldPoint;
        g->WaveClear();
        EXPECT_EQ(g->BonusScore, c.bonus);
        // The score kept for the wave is the kill score without the bonus.
        EXPECT_EQ(g->MonsterKillScore_Wave, 10000);
        EXPECT_EQ(g->GoldPoint, gold + 100);
        EXPECT_FALSE(g->StageStartCheck);
        EXPECT_TRUE(g->WaveStartButton->activeSelf());
        // The clear moves from wave 3 to wave 4 at once, before the next wave is started.
        EXPECT_EQ(g->WaveNumberText->text(), g->WaveString + " 4/10");
        EXPECT_FALSE(g->StageEndCheck);
    }
}

TEST(WaveClear, TheLastKillOfTheLastWaveWinsTheStage) {
    HitBattle b;
    GameScene* g = b.g;
    GameObject* m = b.spawn();
    HitBattle::info(m)->MaxHp = HitBattle::info(m)->Hp = 10;
    b.plainHero();
    b.hero->Mp = 40;
    // Added by hand so that the clear's mana reset reaches this hero.
    g->HeroList.push_back(b.hero);
    g->WaveNumber = g->WaveNumberAll;
    // The win needs the last wave, spawning finished and as many deaths as monsters. With a total
    // of 1 and no deaths so far, the next kill meets the last condition.
    g->MonsterEndCheck = true;
    g->MonsterAllNum = 1;
    g->MonsterDeathNum = 0;
    g->Collision_Monster(nullptr, b.hero, m, 100, false, false, false, false);
    EXPECT_TRUE(g->StageEndCheck);
    EXPECT_FLOAT_EQ(b.hero->Mp, 0);  // the clear still resets mana after the last wave
    b.w.frames(20);
    EXPECT_TRUE(b.find("StageEndRoot/StageEndPanel")->activeSelf());
    EXPECT_TRUE(b.find("StageEndRoot/StageEndPanel/GameClearBack")->activeSelf());
    // Takes the hand-added hero out of the list before the fixture is torn down.
    g->HeroList.clear();
}

TEST(WaveClear, AWaveWithNothingToSpawnClearsByItself) {
    HitBattle b;
    GameScene* g = b.g;
    // The wave's two lists are empty, so no death can ever trigger the clear. It has to happen in
    // the frames after the start, and it pays the usual 100 gold.
    g->StageDataList[0] = {{}, {}, 1};
    const int gold = g->GoldPoint;
    g->WaveStartButtonTouch();
    b.w.frames(2);
    EXPECT_FALSE(g->StageStartCheck);
    EXPECT_EQ(g->GoldPoint, gold + 100);
    EXPECT_TRUE(g->WaveStartButton->activeSelf());
}

TEST(DamageNumbers, ShortFormsAndRounding) {
    // Values as the floats the hit routine and the damage meter hold.
    struct Case {
        float value;
        const char* text;
    } cases[] = {{150, "150"},        {999999, "999999"}, {1000000, "1M"},   {1234567, "1.2M"},
                 {12345678.0f, "12M"},   {987654321.0f, "987M"}, {2.5e12f, "2.5T"}, {1e12f, "1T"},
                 {1.2e13f, "12T"}};
    for (const Case& c : cases) EXPECT_EQ(GameScene::DamageSimbolChange(c.value), c.text) << c.value;
}

TEST(DamageNumbers, APooledNumberShowsRoundedValuesAndStartsFromItsTemplateScale) {
    HitBattle b;
    GameObject* m = b.spawn();
    GameObject* canvas = b.w->find("DamageTextCanvas");
    // Takes the canvas's last child as the number just shown, so nothing else may be added to the
    // canvas in between.
    auto shown = [&](float damage, float element) {
        b.g->DamageTextMake(m, damage, false, false, element, false, 0);
        GameObject* n = canvas->child(canvas->childCount() - 1);
        return n;
    };
    GameObject* n = shown(2.5f, 1);
    // Halves go to the even neighbour: 2.5 shows 2, and 3.5 further down shows 4.
    EXPECT_EQ(n->child(0)->getComponent<engine::Text>()->text(), "2");
    EXPECT_FLOAT_EQ(n->localScale().x, 1);
    n->setLocalScale({1.3f, 1.3f, 1.3f});  // a heal number's larger size
    // 70 frames are a little over the second that a number stays up.
    b.w.frames(70);                       // back in the pool after a second
    EXPECT_FALSE(n->activeSelf());
    GameObject* again = shown(3.5f, 1.5f);
    EXPECT_EQ(again, n);  // the same pooled object
    EXPECT_EQ(again->child(0)->getComponent<engine::Text>()->text(), "4");
    // An element factor of 1.5 shows at scale 1.2. If the enlarged 1.3 had been kept as the base,
    // the result would be 1.56.
    EXPECT_FLOAT_EQ(again->localScale().x, 1.2f);
    b.w.frames(70);
    // 0.4 rounds to 0, and a zero is shown as the word at a smaller scale.
    GameObject* block = shown(0.4f, 1);
    EXPECT_EQ(block->child(0)->getComponent<engine::Text>()->text(), "BLOCK");
    EXPECT_FLOAT_EQ(block->localScale().x, 0.8f);
}
