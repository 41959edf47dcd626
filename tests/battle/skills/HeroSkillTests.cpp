// Skills of heroes 1 to 12, cast by hand on bought heroes whose own attack cycle is off.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/skills/SkillFixture.h"
#include "core/Singleton.h"

using engine::GameObject;
using engine::Vector3;


// The damage is not dealt inside the cast but on the next frame, so health must be unchanged right
// after it. The 150 frames are 2.5 s, enough for the 2 s return of both effect objects.
TEST(HeroSkills, Hero1StrikeLandsOneFrameAfterTheEvent) {
    CastBattle b(1, 1);
    GameObject* m = b.monster(b.at(0.5f, 0));
    const float full = SkillBattle::info(m)->Hp;
    b.cast(m);
    EXPECT_EQ(SkillBattle::info(m)->Hp, full);
    EXPECT_EQ(b.hero->Mp, 0) << "the event empties the mana bar";
    b.w.frames(1);
    EXPECT_FLOAT_EQ(full - SkillBattle::info(m)->Hp, 100);
    b.w.frames(150);
    EXPECT_TRUE(b.parked(b.w->find("SkillEffect_1"))) << "the strike's objects go back after 2 s";
    EXPECT_TRUE(b.parked(b.w->find("SkillEffect_1_1")));
}

// With a range of 1, the monsters 0.3 and 0.9 away are hit and the one at 1.1 is not. The second
// stands along the other axis, so the reach is checked in two directions.
TEST(HeroSkills, Hero2BurstHitsEveryMonsterStrictlyInsideTheRange) {
    CastBattle b(2, 1);
    b.hero->HeroATKRange = 1;
    std::vector<GameObject*> ms = {b.monster(b.at(0.3f, 0)), b.monster(b.at(0, -0.9f)), b.monster(b.at(1.1f, 0))};
    b.w.frames(1);
    const auto before = Hps(ms);
    b.cast(ms[0]);
    EXPECT_EQ(Lost(ms, before), (std::vector<float>{100, 100, 0}));
}

// Each bounce keeps 70% of the hit before it: 100, 70, 49. Grade 1 allows 1 + 2 = 3 hits.
TEST(HeroSkills, Hero3Grade1BouncingShotHitsAtFullThenSeventyThenFortyNinePercent) {
    CastBattle b(3, 1);
    std::vector<GameObject*> ms = {b.monster(b.at(1, 0)), b.monster(b.at(1.5f, 0)), b.monster(b.at(2.2f, 0))};
    b.w.frames(1);
    b.cast(ms[0]);
    std::vector<float> hits;
    auto last = Hps(ms);
    GameObject* shot = b.w->find("SkillEffect_3");
    // The loop ends as soon as the shot is switched off, and 600 frames only cap the wait.
    // Comparing with the previous frame rather than with full health keeps the hits apart and in
    // order.
    for (int i = 0; i < 600 && shot->activeSelf(); ++i) {
        b.w.frames(1);
        for (float l : Lost(ms, last))
            if (l > 0) hits.push_back(l);
        last = Hps(ms);
    }
    ASSERT_EQ(hits.size(), 3u) << "grade + 2 hits";
    EXPECT_FLOAT_EQ(hits[0], 100);
    EXPECT_FLOAT_EQ(hits[1], 70);
    EXPECT_NEAR(hits[2], 49, 1e-3);
    EXPECT_TRUE(b.parked(shot));
}

// The second strike depends on how the first one rolled, so that result has to be remembered
// between the two calls. The second strike deals 100 after a plain first and 400 after a critical
// one.
TEST(HeroSkills, Hero5SecondStrikeIsFourfoldOnlyAfterACriticalFirst) {
    for (bool critical : {false, true}) {
        SCOPED_TRACE(critical ? "critical first strike" : "plain first strike");
        CastBattle b(5, 1);
        GameObject* m = b.monster(b.at(0.5f, 0));
        b.w.frames(1);
        const float full = SkillBattle::info(m)->Hp;
        b.hero->CriticalChance = critical ? 100 : 0;
        b.cast(m);
        const float first = full - SkillBattle::info(m)->Hp;
        b.hero->CriticalChance = 0;  // the second strike rolls no critical of its own here
        // The second strike is fired by name in place of its own event, because the cast only
        // delivers the first.
        b.pat->callMethod("SkillMake_5_2");
        EXPECT_FLOAT_EQ(first, critical ? 200 : 100);
        EXPECT_FLOAT_EQ(full - SkillBattle::info(m)->Hp - first, critical ? 400 : 100);
        GameObject* shown = b.w->find(critical ? "SkillEffect_5_2" : "SkillEffect_5_1");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->activeSelf());
    }
}

// The field deals no damage of its own; what the monster loses comes from the burn its touch puts
// on.
TEST(HeroSkills, Hero6FieldPutsTheBurnOnTheMonstersItTouches) {
    CastBattle b(6, 1);
    b.hero->HeroSkillATK = 10;
    GameObject* m = b.monster(b.at(1, 0));
    b.w.frames(1);
    const float full = SkillBattle::info(m)->Hp;
    b.cast(m);
    b.w.frames(3);
    EXPECT_TRUE(SkillBattle::info(m)->Hero6Skill_GethitCheck);
    EXPECT_EQ(SkillBattle::info(m)->Hp, full) << "the touch itself deals nothing";
    b.w.frames(60 * 6);
    EXPECT_TRUE(b.parked(b.w->find("SkillEffect_6"))) << "the field leaves after 5 s";
    // One unrenewed grade 1 burn would take 6 x 10 = 60 at most, so a loss above 60 proves that
    // later pulses prolonged it.
    EXPECT_GT(full - SkillBattle::info(m)->Hp, 60) << "the burn ticked, renewed by the field's pulses";
}

// Grade 4 multiplies by 6, and the base is 50 rather than the 100 that the other skills here deal,
// so the shot must take 300.
TEST(HeroSkills, Hero7HeavyShotDealsTheGradesMultipleOfItsAttack) {
    CastBattle b(7, 4);  // x6
    GameObject* m = b.monster(b.at(1, 0));
    b.w.frames(1);
    const float full = SkillBattle::info(m)->Hp;
    b.cast(m);
    GameObject* shot = b.w->find("SkillEffect_7");
    for (int i = 0; i < 600 && shot->activeSelf(); ++i) b.w.frames(1);
    EXPECT_FLOAT_EQ(full - SkillBattle::info(m)->Hp, 50 * 6);
}

// Each cast adds its own 0.75 for 5 s: 1.5 while both run, 0.75 after the first ends, 0 after the
// second. Mana gain stays blocked until no buff is left, so the end of the first must not clear
// MpNotGetCheck.
TEST(HeroSkills, Hero8OverlappingBuffsExpireApartAndManaResumesWithTheLast) {
    CastBattle b(8, 1);
    GameObject* m = b.monster(b.at(0.5f, 0));
    b.hero->MaxMp = 1000;
    b.hero->AttackGetMp = 5;
    b.w.frames(1);
    b.cast(m);
    EXPECT_FLOAT_EQ(b.pat->AttackSpeedSkillAddPer, 0.75f);
    EXPECT_TRUE(b.hero->MpNotGetCheck);
    b.w.frames(120);
    b.cast(m);
    EXPECT_FLOAT_EQ(b.pat->AttackSpeedSkillAddPer, 1.5f);
    EXPECT_EQ(b.pat->EffectRoot->childCount(), 2u);
    b.w.frames(180 + 1);  // 5 s after the first cast
    EXPECT_FLOAT_EQ(b.pat->AttackSpeedSkillAddPer, 0.75f);
    EXPECT_EQ(b.pat->EffectRoot->childCount(), 1u);
    // The bar is emptied so that a single blocked or granted gain of 5 can be read directly.
    b.hero->Mp = 0;
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, false, false);
    EXPECT_EQ(b.hero->Mp, 0) << "no mana while a buff runs";
    b.w.frames(120);  // 7 s
    EXPECT_FLOAT_EQ(b.pat->AttackSpeedSkillAddPer, 0);
    EXPECT_FALSE(b.hero->MpNotGetCheck);
    EXPECT_EQ(b.pat->EffectRoot->childCount(), 0u);
    b.g->Collision_Monster(nullptr, b.hero, m, 10, false, false, false, false);
    EXPECT_EQ(b.hero->Mp, 5);
}

// Grade 5 may buff three heroes but only two are on the field, so the third buff must go nowhere
// instead of to the bench or twice to one hero.
TEST(HeroSkills, Hero9BuffsDistinctFieldHeroesNeverTheBench) {
    CastBattle b(9, 5);  // three heroes, x3.0 for 11 s
    HeroInfo* fielded = b.fieldHero(9, 1, b.at(1, 0));
    HeroInfo* bench1 = b.buyRandom();
    HeroInfo* bench2 = b.buyRandom();
    GameObject* m = b.monster(b.at(0.5f, 0));
    b.cast(m);
    for (HeroInfo* h : {b.hero, fielded}) EXPECT_FLOAT_EQ(h->AttackSkillAddPer, 3.0f) << "caster included";
    for (HeroInfo* h : {bench1, bench2}) EXPECT_FLOAT_EQ(h->AttackSkillAddPer, 1.0f);
    b.w.frames(60 * 11 + 2);
    for (HeroInfo* h : {b.hero, fielded}) {
        EXPECT_FLOAT_EQ(h->AttackSkillAddPer, 1.0f);
        EXPECT_EQ(h->gameObject()->findChild("EffectRoot")->childCount(), 0u);
    }

    // Grade 3 picks two distinct heroes out of four on the field.
    bench1->WaitingHeroCheck = bench2->WaitingHeroCheck = false;
    // Four heroes are now eligible for two buffs. Which two are picked is left open, so the test
    // counts them; picking the same hero twice would leave one buffed hero with more than 2.1.
    b.hero->HeroMergeGrade = 3;
    b.cast(m);
    int buffed = 0;
    for (HeroInfo* h : {b.hero, fielded, bench1, bench2}) {
        if (h->AttackSkillAddPer > 1) {
            ++buffed;
            EXPECT_FLOAT_EQ(h->AttackSkillAddPer, 2.1f);
        }
    }
    EXPECT_EQ(buffed, 2);
}

// The bonuses add and do not multiply: two buffs of x1.5 give 1 + 0.5 + 0.5 = 2, not 2.25. Both
// were cast on the same frame, so both are gone after 3 s.
TEST(HeroSkills, Hero9TwoGradeOneBuffsOnOneHeroAddUp) {
    CastBattle b(9, 1);  // the caster is the only hero on the field
    GameObject* m = b.monster(b.at(0.5f, 0));
    b.cast(m);
    b.cast(m);
    EXPECT_FLOAT_EQ(b.hero->AttackSkillAddPer, 2.0f);
    b.w.frames(60 * 3 + 2);
    EXPECT_FLOAT_EQ(b.hero->AttackSkillAddPer, 1.0f);
}

TEST(HeroSkills, Hero10ZoneHoldsForTheGradesTimeAndAFifthOfItOnATowerFloor) {
    for (bool tower : {false, true}) {
        SCOPED_TRACE(tower ? "tower floor" : "normal stage");
        CastBattle b(10, 3);
        GameObject* m = b.monster(b.at(1, 0));
        b.w.frames(1);
        b.S().SpecialStageCheck = tower;
        // Grade 3 holds for 1 s, and a fifth of that is 0.2 s. The checks sit 0.06 s before and
        // after the end, a few frames of slack on each side.
        const double hold = tower ? 0.2 : 1.0;
        b.cast(m);
        const double cast = b.now();
        MonsterInfo* mi = SkillBattle::info(m);
        while (b.now() - cast < hold - 0.06) b.w.frames(1);
        EXPECT_TRUE(mi->MoveStopSkill_GethitCheck);
        while (b.now() - cast < hold + 0.06) b.w.frames(1);
        EXPECT_FALSE(mi->MoveStopSkill_GethitCheck);
        b.w.frames(130);
        EXPECT_TRUE(b.parked(b.w->find("SkillEffect_10"))) << "returned 2 s after the hold";
    }
}

// With no second monster in reach, all three strikes must fall on the same one instead of being
// lost.
TEST(HeroSkills, Hero11Grade3StrikesALoneMonsterThreeTimesAFifthOfASecondApart) {
    CastBattle b(11, 3);
    b.hero->HeroATKRange = 1.5f;
    GameObject* m = b.monster(b.at(0.5f, 0));
    b.monster(b.at(3, 0));  // out of range
    b.w.frames(1);
    float hp = SkillBattle::info(m)->Hp;
    b.cast(m);
    const double cast = b.now();
    std::vector<double> strikes;
    for (int i = 0; i < 90; ++i) {
        // Health is checked before the frame advances, so the strike made inside the cast itself
        // is recorded at time 0. The 90 frames run well past 0.4 s and would reveal a fourth
        // strike.
        if (SkillBattle::info(m)->Hp < hp) {
            strikes.push_back(b.now() - cast);
            hp = SkillBattle::info(m)->Hp;
        }
        b.w.frames(1);
    }
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_NEAR(strikes[0], 0, 1e-6);
    EXPECT_NEAR(strikes[1], 0.2, 1e-6) << "on the frame whose clock reads 0.2";
    EXPECT_NEAR(strikes[2], 0.4, 1e-6);
}

TEST(HeroSkills, Hero12StrikesTheTargetAndAsManyNeighboursAsItsGradeAllows) {
    // These are the grade's monster counts 1, 1, 2, 2, 3 less one, because the target itself uses
    // up the first place.
    const int neighboursHit[] = {0, 0, 1, 1, 2};
    for (int grade = 1; grade <= 5; ++grade) {
        SCOPED_TRACE(grade);
        CastBattle b(12, grade);
        GameObject* target = b.monster(b.at(1, 0));
        std::vector<GameObject*> near = {b.monster(b.at(1.1f, 0)), b.monster(b.at(1, 0.2f)),
                                         b.monster(b.at(0.7f, 0))};
        b.w.frames(1);
        const auto before = Hps(near);
        const float full = SkillBattle::info(target)->Hp;
        b.cast(target);
        EXPECT_FLOAT_EQ(full - SkillBattle::info(target)->Hp, 100);
        EXPECT_TRUE(SkillBattle::info(target)->MonsterBackMoveCheck);
        const auto lost = Lost(near, before);
        // Nearest first: the neighbour 0.1 away, then the one 0.2 away.
        const std::vector<float> expected = {neighboursHit[grade - 1] >= 1 ? 100.0f : 0.0f,
                                             neighboursHit[grade - 1] >= 2 ? 100.0f : 0.0f, 0};
        // The third neighbour, 0.3 away, is never struck even at grade 5. Only struck monsters may
        // be knocked back, which the loop below checks one by one.
        EXPECT_EQ(lost, expected);
        for (size_t i = 0; i < near.size(); ++i)
            EXPECT_EQ(SkillBattle::info(near[i])->MonsterBackMoveCheck, lost[i] > 0);
    }
}

// Hero objects are pooled, so whatever a buff leaves on one would pass to the next hero bought.
// Removing the hero has to hand the effect back and reset the multiplier itself.
TEST(HeroSkills, Hero9BuffOnAHeroThatLeavesDoesNotFollowItsObjectIntoTheNextPurchase) {
    CastBattle b(9, 5);
    GameObject* m = b.monster(b.at(0.5f, 0));
    b.cast(m);  // the caster is the only hero on the field: it is buffed
    ASSERT_EQ(b.pat->EffectRoot->childCount(), 1u);
    // The object is kept for comparison: the test proves something only if the next purchase
    // really reuses this one.
    GameObject* object = b.hero->gameObject();
    b.g->HeroRemove(b.hero, b.g->HeroGradeList.front());
    b.w.frames(60 * 20 + 2);  // its object is back in the pool, the buff's return never ran
    HeroInfo* again = b.buyRandom();
    ASSERT_EQ(again->gameObject(), object) << "the pooled hero object is used again";
    EXPECT_EQ(again->gameObject()->findChild("EffectRoot")->childCount(), 0u);
    EXPECT_FLOAT_EQ(again->AttackSkillAddPer, 1.0f);
    EXPECT_TRUE(b.parked(b.w->find("SkillEffect_9")));
}
