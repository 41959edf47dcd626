/*
 * Casts boss skills in a small battle field and checks what they leave behind: summoned monsters,
 * castle damage, healing, elements, a damage stance and sealed tiles. Each test builds its own
 * BossField, spawns a boss and triggers the skill through Attack_Skill, its ready timer or a
 * direct call on the boss's pattern. Several effects run on timers, so tests then advance game
 * time before reading the scene again, and the order of spawn, cast, wait and check matters.
 * Summoned monsters are told from the rest by SummonMonsterCheck.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/bossskills/BossFixture.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Keeps the order of MonsterList. Expired weak entries and objects without a MonsterInfo are
// skipped, but inactive monsters are not filtered out.
std::vector<MonsterInfo*> Summons(GameScene* g) {
    std::vector<MonsterInfo*> out;
    for (const auto& weak : g->MonsterList)
        if (auto* info = weak.get() ? weak.get()->getComponent<MonsterInfo>() : nullptr)
            if (info->SummonMonsterCheck) out.push_back(info);
    return out;
}

}  // namespace

TEST(BossSummons, LevelTableTypeAndPathPoint) {
    // summonLevel is the level the new monsters get. The spawn numbers in the notes are type +
    // summonLevel - 1: 50 + 2 - 1 = 51, and 20000 + 10 - 1 = 20009.
    struct Case {
        int boss;
        int level;
        int skill;
        int type;
        int summonLevel;
        size_t count;
    } cases[] = {
        {6010, 6, 1, 50, 2, 3},    // boss 2, level 6: spawn number 51
        {6010, 0, 1, 50, 3, 3},    // level 0 counts as 9 or more: 52
        {6040, 3, 1, 120, 1, 3},   // boss 5
        {6050, 9, 1, 30, 3, 2},    // boss 6
        {6020, 10, 1, 20000, 10, 1},  // boss 3's runner keeps the boss's level: 20009
    };
    for (const Case& c : cases) {
        // Boss and level read as one number in a failure: 6010 at level 6 gives 601006.
        SCOPED_TRACE(c.boss * 100 + c.level);
        BossField f(12);
        Boss b = f.spawn(c.boss, 2);
        b.m->Level = c.level;
        // Taken after the boss has spawned, so the boss itself is not in the difference.
        const int before = f.g->MonsterAllNum;
        b.p->SkillNumber = c.skill;
        b.p->Attack_Skill();
        EXPECT_EQ(f.g->MonsterAllNum, before + static_cast<int>(c.count));  // counted from the circle on
        // The runner of type 20000 has no circle to wait for, so it is looked up without any time
        // passing.
        if (c.type != 20000) {
            EXPECT_EQ(f.active("MonsterSkillEffect_Summon"), static_cast<int>(c.count));
            f.seconds(1.05f);
        }
        std::vector<MonsterInfo*> made = Summons(f.g);
        // The exact count also shows that the boss is not marked as a summon.
        ASSERT_EQ(made.size(), c.count);
        for (MonsterInfo* m : made) {
            EXPECT_EQ(m->MonsterNumber, c.type);
            EXPECT_EQ(m->Level, c.summonLevel);
            // Never on the last four points of the path.
            auto* p = m->gameObject()->child(0)->getComponent<MonsterPattern1>();
            if (c.type != 20000) {
                // The field has 12 path points, so 8 is the highest start point allowed.
                EXPECT_LE(p->GroundPointCount, 12 - 4);
            } else {
                EXPECT_EQ(p->GroundPointCount, b.p->GroundPointCount + 1);  // at the point the boss walks to
            }
        }
    }
}

TEST(BossSummons, OnATowerFloorTheCircleHasNoOffsetAndAnyEntranceServes) {
    BossField f(0, [](Singleton& s) {
        s.SpecialStageCheck = true;
        s.M_TowerStageCount = 12;
    });
    // With a single entrance the check for two different holes at the end could not be met.
    ASSERT_GE(f.g->MultiHoleCount, 2);
    Boss b = f.spawn(6010);
    // The two 0.5 arguments must leave no trace: below, a circle has to lie within 1e-4 of a path
    // point.
    for (int k = 0; k < 12; ++k) b.p->SummonCode(50, 0.5f, 0.5f);
    // Every circle stands exactly on a point of an entrance path, short of its last four.
    int onPath = 0;
    // A std::function, because the walk calls itself. The search stops at the first match, so a
    // circle counts once even where two entrances share a point. The bound i + 4 < count tries
    // points 0 to 7 of a 12-point path.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        if (o->name() == "MonsterSkillEffect_Summon" && o->activeInHierarchy()) {
            bool found = false;
            for (int h = 0; h < f.g->MultiHoleCount && !found; ++h)
                for (int i = 0; i + 4 < f.g->MoveLineCountNew[h] && !found; ++i)
                    found = engine::Vector3::distance(o->position(), f.g->MonsterMoveLinePointNew[h][i]) < 1e-4f;
            onPath += found;
        }
        for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i));
    };
    for (const auto& r : f.w->activeScene()->roots()) walk(r.get());
    EXPECT_EQ(onPath, 12);
    f.seconds(1.05f);
    std::set<int> holes;
    for (MonsterInfo* m : Summons(f.g)) holes.insert(m->gameObject()->child(0)->getComponent<MonsterPattern1>()->MoveLineHoleNumber);
    EXPECT_EQ(Summons(f.g).size(), 12u);
    EXPECT_GE(holes.size(), 2u);
}

TEST(BossEffects, CastlePulsesGrowWithinOneCast) {
    BossField f(6);
    Boss b = f.spawn(6040, 4);
    f.seconds(3);  // at the end of the path
    ASSERT_EQ(b.p->GroundPointCount, 6);
    f.seconds(3);  // past its castle attack's cool-down
    std::vector<float> hits;
    float lost = f.castleLost();
    // Timers are indexed from 0, so entry 1 belongs to the skill reported as SkillNumber 2.
    b.m->SkillReTimeV[1] = -100;  // the pulse skill is ready: cast once the boss is free
    // The limit of 200 frames lets a cast that never comes fail at the assert instead of hanging.
    for (int i = 0; i < 200 && b.p->SkillNumber != 2; ++i) f.w.frames(1);
    ASSERT_EQ(b.p->SkillNumber, 2);
    // Read again because the castle may have been hit while the boss was waiting to cast.
    lost = f.castleLost();
    // Records each change in the total loss, not the total. Fourteen pulses are expected: 6 x 1 +
    // 5 x 2 + 3 x 4 = 28 health.
    f.run(4.8f, [&](float) {
        if (f.castleLost() != lost) {
            hits.push_back(f.castleLost() - lost);
            lost = f.castleLost();
        }
    });
    const std::vector<float> expected = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 4, 4};
    EXPECT_EQ(hits, expected);
}

TEST(BossEffects, DevourHealsByAHundredthUpToFullAndShowsIt) {
    BossField f(12);
    Boss b = f.spawn(6050, 2);
    // A hundredth of 1000000 is 10000. From 995000 that would reach 1005000, so health stops at
    // 1000000, while the number still shows the full +10000.
    b.m->MaxHp = 1000000;
    b.m->Hp = 995000;
    f.spawn(30, 0, true);
    Boss plain = f.spawn(30);  // not a summon: never eaten
    Boss summon = f.spawn(31, 1, true);
    f.w.frames(1);
    const int deaths = f.g->MonsterDeathNum;
    const long long gold = f.g->GoldPoint;
    b.p->SkillMake_Boss6(2);
    EXPECT_FLOAT_EQ(b.m->Hp, 1000000);
    // The eaten monster counts as a death but pays no gold.
    EXPECT_EQ(f.g->MonsterDeathNum, deaths + 1);
    EXPECT_EQ(f.g->GoldPoint, gold);
    EXPECT_TRUE(plain.root->activeSelf());
    EXPECT_TRUE(summon.root->activeSelf());  // the first summon in the list went
    GameObject* number = nullptr;
    GameObject* canvas = f.w->find("DamageTextCanvas");
    ASSERT_NE(canvas, nullptr);
    // Without a break, the last active child wins.
    for (size_t i = 0; i < canvas->childCount(); ++i)
        if (canvas->child(i)->activeSelf()) number = canvas->child(i);
    ASSERT_NE(number, nullptr);
    auto* text = number->child(0)->getComponent<engine::Text>();
    EXPECT_EQ(text->text(), "+10000");
    EXPECT_FLOAT_EQ(text->color().g, 1);
    EXPECT_FLOAT_EQ(text->color().r, 0);
    EXPECT_FLOAT_EQ(number->localScale().x, 1.3f);

    // The second summon goes next; once no summon lives there is nothing to eat or heal.
    b.p->SkillMake_Boss6(2);
    EXPECT_FALSE(summon.root->activeSelf());
    // Lowered first, so that a heal would show; at full health the cap would hide it.
    b.m->Hp = 500000;
    b.p->SkillMake_Boss6(2);
    EXPECT_FLOAT_EQ(b.m->Hp, 500000);
    EXPECT_EQ(f.g->MonsterDeathNum, deaths + 2);
}

TEST(BossEffects, ElementChangeWrapsFromDarkToFire) {
    BossField f(12);
    Boss b = f.spawn(6060);
    ASSERT_EQ(b.m->Element, "어둠");
    b.p->SkillMake_Boss7(1);
    EXPECT_EQ(b.m->Element, "불");
    // The boss was spawned last, so the last health bar is its own. Fire's icon is child 0 and
    // dark's is child 4.
    GameObject* icons = f.g->MonsterHpbarList.back().get()->findChild("ElementIcon");
    EXPECT_TRUE(icons->child(0)->activeSelf());
    EXPECT_FALSE(icons->child(4)->activeSelf());
    b.p->SkillMake_Boss7(1);
    EXPECT_EQ(b.m->Element, "물");
}

TEST(BossEffects, Boss4StanceCutsPlainHitsToAFifthForTenSeconds) {
    BossField f(30);
    Boss b = f.spawn(6030);
    b.m->MaxHp = b.m->Hp = 1e6f;
    auto* hero = f.w->createObject("TestHero")->addComponent<HeroInfo>();
    hero->HeroNumber = 1;
    hero->Element = "불";
    hero->HeroATK = 100;
    hero->CriticalATK = 2;
    hero->AttackSkillAddPer = 1;
    // at() throws if there is no entry 1; a default entry replaces whatever options were there for
    // hero 1.
    f.S().HeroOptionValueList.at(1) = HeroOptionValue();
    f.w.frames(1);
    // Returns the health lost by one hit. Only the skill flag varies, so differences between calls
    // come from the stance. Float health just below a million moves in steps of 0.0625, hence the
    // tolerances below.
    auto hit = [&](bool skill) {
        const float before = b.m->Hp;
        f.g->Collision_Monster(nullptr, hero, b.root, 1000, skill, false, false, false);
        return before - b.m->Hp;
    };
    const float plain = hit(false), skill = hit(true);
    b.p->SkillMake_Boss4(1);
    EXPECT_NE(b.root->findChild("MonsterSkillEffect4"), nullptr);
    EXPECT_NEAR(hit(false), plain * 0.2f, plain * 1e-4f);
    EXPECT_NEAR(hit(true), skill, skill * 1e-4f);
    f.seconds(10.1f);
    EXPECT_FALSE(b.m->ReduceDamage_NormalCheck);
    EXPECT_EQ(b.root->findChild("MonsterSkillEffect4"), nullptr);  // the aura went back
    EXPECT_NEAR(hit(false), plain, plain * 1e-4f);
}

TEST(BossEffects, SealsOverlapAndEachLiftsTenSecondsAfterItsOwnCall) {
    BossField f(30);
    Boss b = f.spawn(6000);
    b.m->SkillCheck[0] = false;  // it casts only when the test says
    // One hero tile left: every seal falls on it.
    f.g->GoundHeroSpaceNum = f.g->HeroWaitingGroundNumber + 1;
    // HeroGround_SameNum[0] gives the index of the remaining tile in GroundObject.
    const int tile = f.g->HeroGround_SameNum[0];
    b.p->SkillMake_Boss1(1);
    EXPECT_TRUE(f.g->GroundObject[tile]->Gound_Attack_X_Check);
    EXPECT_EQ(f.active("MonsterSkillEffect1"), 3);
    f.seconds(5);
    b.p->SkillMake_Boss1(1);
    EXPECT_EQ(f.active("MonsterSkillEffect1"), 6);
    // The calls came at 0 s and 5 s; now it is 10.05 s. The tile holds a bool, not a count, so the
    // first lift clears it while the second call's three effects stay until 15 s.
    f.seconds(5.05f);  // the first call's seals are lifted, whatever came later
    EXPECT_FALSE(f.g->GroundObject[tile]->Gound_Attack_X_Check);
    EXPECT_EQ(f.active("MonsterSkillEffect1"), 3);
    EXPECT_EQ(f.sealedTiles(), 0);
    f.seconds(5);
    EXPECT_EQ(f.active("MonsterSkillEffect1"), 0);
}

TEST(BossEffects, AReusedBossComesBackWithoutTheAuraOfItsLastLife) {
    BossField f(30);
    Boss b = f.spawn(6030);
    b.p->SkillMake_Boss4(1);
    ASSERT_NE(b.root->findChild("MonsterSkillEffect4"), nullptr);
    f.g->MonsterDieMake(b.root, f.g->MonsterHpbarList.back().get(), 0, true);
    f.seconds(5.1f);  // back in the pool
    Boss again = f.spawn(6030);
    // The pool must hand back the same object; a fresh one would have no aura anyway and prove
    // nothing.
    ASSERT_EQ(again.root, b.root);
    EXPECT_EQ(again.root->findChild("MonsterSkillEffect4"), nullptr);
    EXPECT_FALSE(again.m->ReduceDamage_NormalCheck);
}
