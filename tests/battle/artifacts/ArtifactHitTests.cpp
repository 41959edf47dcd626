// The artifacts inside a hit: the damage factors at their bounds, the chance effects of a hero's
// normal hit and their draws, the hits that skip them, the element of an artifact's own hit,
// the delayed hits and chained explosions.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/artifacts/ArtifactFixture.h"
#include "battle/combat/monsters/MonsterPattern1.h"

using engine::GameObject;

namespace {

// What a case's set-up may change. The target takes the hit; the other two matter only to cases
// about the number or the order of monsters.
struct Scene {
    ArtifactBattle& b;
    GameObject* target;
    GameObject* other;  // a second monster, parked inactive unless a case wants it
    GameObject* third;
    MonsterInfo& t() { return *ArtifactBattle::info(target); }
    // Places a monster on its path without walking it. With the same max, the higher reached count
    // is further ahead: 15 of 20 leads 10 of 20.
    void walker(GameObject* m, int max, int reached) {
        auto* p = m->child(0)->getComponent<MonsterPattern1>();
        p->MoveLineMaxCount = max;
        p->GroundPointCount = reached;
    }
};

}  // namespace

// Effect values are percentages added to a factor: 50 turns 100 damage into 150. The target has
// 1000000 health, so 10 % is 100000, and one point more or less tells whether a bound is included.
TEST(ArtifactHits, DamageFactorsAtTheirBounds) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> setUp;
        float dealt;  // of 100
    };
    // Effects 41, 42 and 44 do nothing to the damage themselves but move the bound of another
    // effect: 41 at 30 lifts the low-health bound from 10 % to 30 %, 42 at 70 lowers the
    // high-health one from 90 % to 70 %, and 44 at 3 lets three monsters count as few. In the last
    // case the factors multiply, 1.5 x 2 = 3; adding the percentages would give 250.
    const Case cases[] = {
        {"nothing on", [](Scene&) {}, 100},
        {"low health at exactly 10 %", [](Scene& s) { s.b.set(12, 50); s.t().Hp = 100000; }, 150},
        {"low health just above 10 %", [](Scene& s) { s.b.set(12, 50); s.t().Hp = 100001; }, 100},
        {"low health at the raised threshold",
         [](Scene& s) { s.b.set(12, 50); s.b.set(41, 30); s.t().Hp = 300000; }, 150},
        {"low health above the raised threshold",
         [](Scene& s) { s.b.set(12, 50); s.b.set(41, 30); s.t().Hp = 300001; }, 100},
        {"high health at exactly 90 %", [](Scene& s) { s.b.set(13, 50); s.t().Hp = 900000; }, 150},
        {"high health just below 90 %", [](Scene& s) { s.b.set(13, 50); s.t().Hp = 899999; }, 100},
        {"high health at the lowered threshold",
         [](Scene& s) { s.b.set(13, 50); s.b.set(42, 70); s.t().Hp = 700000; }, 150},
        {"slowed", [](Scene& s) { s.b.set(14, 50); s.t().SlowTime = 1; }, 150},
        {"slowed but unstoppable",
         [](Scene& s) { s.b.set(14, 50); s.t().SlowTime = 1; s.t().UnStopableCheck = true; }, 100},
        {"one monster on the field", [](Scene& s) { s.b.set(15, 50); }, 150},
        {"three monsters", [](Scene& s) { s.b.set(15, 50); s.other->setActive(true); s.third->setActive(true); }, 100},
        {"three monsters, up to three",
         [](Scene& s) { s.b.set(15, 50); s.b.set(44, 3); s.other->setActive(true); s.third->setActive(true); }, 150},
        {"three monsters, up to two",
         [](Scene& s) { s.b.set(15, 50); s.b.set(44, 2); s.other->setActive(true); s.third->setActive(true); }, 100},
        {"the front monster",
         [](Scene& s) { s.b.set(57, 50); s.other->setActive(true); s.walker(s.target, 20, 15); s.walker(s.other, 20, 10); }, 150},
        {"not the front monster",
         [](Scene& s) { s.b.set(57, 50); s.other->setActive(true); s.walker(s.target, 20, 10); s.walker(s.other, 20, 15); }, 100},
        {"fire monster", [](Scene& s) { s.b.set(26, 50); s.t().Element = "불"; }, 150},
        {"water effect on a fire monster", [](Scene& s) { s.b.set(27, 50); s.t().Element = "불"; }, 100},
        {"dark monster", [](Scene& s) { s.b.set(30, 50); s.t().Element = "어둠"; }, 150},
        {"per castle point", [](Scene& s) { s.b.set(63, 1); s.b.g->CastleHp = 50; }, 150},
        {"castle at 100", [](Scene& s) { s.b.set(24, 50); }, 150},
        {"castle at 99", [](Scene& s) { s.b.set(24, 50); s.b.g->CastleHp = 99; }, 100},
        {"castle at 10", [](Scene& s) { s.b.set(23, 50); s.b.g->CastleHp = 10; }, 150},
        {"castle at 11", [](Scene& s) { s.b.set(23, 50); s.b.g->CastleHp = 11; }, 100},
        {"a stopped monster", [](Scene& s) { s.b.set(35, 50); s.t().Hero28Skill_StopCheck = true; }, 150},
        {"per point of the hero's mana", [](Scene& s) { s.b.set(37, 1); s.b.hero->Mp = 50; }, 150},
        {"factors multiply", [](Scene& s) { s.b.set(24, 50); s.b.set(26, 100); s.t().Element = "불"; }, 300},
    };
    ArtifactBattle b;
    Scene s{b, b.spawn(), b.spawn({3, 0, 3}), b.spawn({-3, 0, 3})};
    // Copies only the MonsterRecord part of the monster, the values that the cases change, so that
    // it can be written back later.
    const MonsterRecord fresh = s.t();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one battle, so what an earlier one changed is put back first, and only
        // then does the case's own set-up run.
        b.g->ArtifactEffectValue.fill(0);
        // Assigning through the base type restores the record and leaves the rest of the component
        // alone.
        static_cast<MonsterRecord&>(s.t()) = fresh;
        s.other->setActive(false);
        s.third->setActive(false);
        // The progress along the path is kept by the child's pattern, not by the record, so it
        // needs its own reset.
        s.walker(s.target, 20, 0);
        b.g->CastleHp = 100;
        b.hero->Mp = 0;
        c.setUp(s);
        EXPECT_FLOAT_EQ(b.g->ArtifactApply_Damage(b.hero, 100, &s.t()), c.dealt);
    }
}

TEST(ArtifactHits, HeroHitsTakeTheFactorsTowerHitsNeither) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* i = ArtifactBattle::info(m);
    b.set(24, 50);  // castle at 100: x 1.5
    b.set(43, 100);
    b.set(16, 5);
    b.set(22, 100);
    // The list of draws is empty, so each draw is 99. The three chance effects draw once each,
    // which makes the count 3. No frame runs before the health is read, so a delayed hit cannot
    // blur the 150.
    b.g->HeroBasicHit(nullptr, b.hero, m, 100);
    EXPECT_FLOAT_EQ(i->MaxHp - i->Hp, 150);
    EXPECT_EQ(b.draws, 3);
    // Health is read again so that the tower's damage is measured alone.
    const float hp = i->Hp;
    b.g->TowerHit(m, 100);
    EXPECT_FLOAT_EQ(hp - i->Hp, 100);
    EXPECT_EQ(b.draws, 3);
}

TEST(ArtifactHits, ChancesOfANormalHitOverAllHundredDraws) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> effects;
        int procs;
    };
    // The bounds differ: at 10 the repeated hit comes on 11 of the 100 draws, the slow on 10.
    // Lightning has a chance of 10 by itself, and effect 45 replaces it: 20 gives 21 strikes,
    // where adding it to the 10 would give 31.
    const Case cases[] = {
        {"repeated hit at 10", {{22, 10}}, 11},
        {"slow at 10", {{43, 10}}, 10},
        {"lightning", {{16, 5}}, 11},
        {"lightning with chance 20", {{16, 5}, {45, 20}}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtifactBattle b;
        GameObject* m = b.spawn();
        MonsterInfo* i = ArtifactBattle::info(m);
        for (const auto& [effect, value] : c.effects) b.set(effect, value);
        int procs = 0;
        // Each draw from 0 to 99 is used in one hit, so the count is the exact chance in percent
        // and not a sample.
        for (int r = 0; r < 100; ++r) {
            b.roll({r});
            // Both marks are cleared before each hit, or one success would be counted again for
            // all later draws.
            b.hero->Artifact_DoubleAttackCheck = false;
            i->SlowTime = 0;
            b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
            if (b.hero->Artifact_DoubleAttackCheck || i->SlowTime == 2) ++procs;
        }
        // Lightning leaves no mark at the time of the hit, so it is counted by its damage. No time
        // passes in the loop above, so all strikes are still waiting here.
        if (b.g->ArtifactOn(16)) {
            // Every strike lands 0.15 s later for exactly its damage (a hit without a hero).
            b.seconds(0.3f);
            // Eleven strikes of 5 take 55 health, and 55 / 5 gives 11 again.
            procs = static_cast<int>((i->MaxHp - i->Hp) / 5);
        }
        EXPECT_EQ(procs, c.procs);
    }
}

TEST(ArtifactHits, OnlyNormalHitsDrawAndACriticalOneRepeatsWithItsEffect) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* i = ArtifactBattle::info(m);
    for (int effect : {16, 22, 43}) b.set(effect, 1);
    b.roll({99});
    // The first and the third flag each keep a hit from drawing, even a critical one (the second
    // flag).
    b.g->ArtifactApply1(b.hero, 0, i, true, true, false);
    b.g->ArtifactApply1(b.hero, 0, i, false, true, true);
    EXPECT_EQ(b.draws, 0);
    EXPECT_FALSE(b.hero->Artifact_DoubleAttackCheck);
    // With all flags off each of the three effects draws once, and 99 is too high for a chance of
    // 1.
    b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
    EXPECT_EQ(b.draws, 3);
    EXPECT_FALSE(b.hero->Artifact_DoubleAttackCheck);
    // The draws stay at 99, so the mark set by the critical hit can come only from effect 58, not
    // from luck.
    b.set(58, 1);
    b.g->ArtifactApply1(b.hero, 0, i, false, true, false);
    EXPECT_TRUE(b.hero->Artifact_DoubleAttackCheck);
    // Without the repeated-hit effect, effect 58 does nothing.
    b.hero->Artifact_DoubleAttackCheck = false;
    b.set(22, 0);
    b.g->ArtifactApply1(b.hero, 0, i, false, true, false);
    EXPECT_FALSE(b.hero->Artifact_DoubleAttackCheck);
}

TEST(ArtifactHits, ManaOnCriticalAndStoppedHits) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* i = ArtifactBattle::info(m);
    b.set(6, 3);
    b.set(7, 4);
    b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
    EXPECT_FLOAT_EQ(b.hero->Mp, 0);
    b.g->ArtifactApply1(b.hero, 0, i, false, true, false);
    EXPECT_FLOAT_EQ(b.hero->Mp, 3);
    i->Hero28Skill_StopCheck = true;
    // A critical hit on a stopped monster earns both amounts: 3 + 3 + 4 = 10.
    b.g->ArtifactApply1(b.hero, 0, i, false, true, false);
    EXPECT_FLOAT_EQ(b.hero->Mp, 10);
}

TEST(ArtifactHits, TheRepeatedHitTakesTheElementOnceAndClearsItsMark) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* i = ArtifactBattle::info(m);
    b.hero->Element = "불";  // x 1.5 on wood
    b.set(22, 100);
    b.g->ArtifactHit(b.hero, m, 100);
    EXPECT_FLOAT_EQ(i->MaxHp - i->Hp, 100);  // an artifact's hit without the mark: no element
    b.roll({0});
    // The damage passed in is 0, so what the repeat deals comes from the hero's attack of 100.
    // Applying the element twice would give 225 and not 150.
    b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
    ASSERT_TRUE(b.hero->Artifact_DoubleAttackCheck);
    const float hp = i->Hp;
    b.seconds(0.15f);
    // The repeat deals the hero's attack, with the element, and clears the mark.
    EXPECT_FLOAT_EQ(hp - i->Hp, 150);
    EXPECT_FALSE(b.hero->Artifact_DoubleAttackCheck);
}

TEST(ArtifactHits, DelayedHitsSpareALaterLifeAndAHeroThatLeft) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    MonsterInfo* i = ArtifactBattle::info(m);
    b.set(16, 5);
    b.set(46, 100);  // lightning adds the hero's whole attack
    b.set(22, 100);
    // A draw of 0 sets off both the lightning and the repeat, so each half of the test has two
    // hits waiting.
    b.roll({0});
    b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
    // The monster dies and its object comes back as a new monster before the strikes land.
    ++i->DeathGeneration;
    // Waiting hits belong to the life they were aimed at: once DeathGeneration has moved on,
    // neither the strike nor the repeat may touch the new monster.
    b.seconds(0.3f);
    EXPECT_FLOAT_EQ(i->Hp, i->MaxHp);
    // The hero leaves the battle: the repeat is dropped, the lightning keeps its own damage only.
    b.g->ArtifactApply1(b.hero, 0, i, false, false, false);
    // The two lists run in parallel, one grade entry per hero, so they are emptied together. With
    // the hero still there the lightning alone would take 5 + 100 = 105.
    b.g->HeroList.clear();
    b.g->HeroGradeList.clear();
    b.seconds(0.3f);
    EXPECT_FLOAT_EQ(i->MaxHp - i->Hp, 5);
}

// The monsters stand 0.5, 0.5 and 0.7 apart. The blast reaches 0.5 but not 0.7, so n2, 1.0 from
// the first, can die only by the blast of n1, and the last one is out of reach of all.
TEST(ArtifactHits, ExplosionsChainFromWhereEachMonsterFell) {
    ArtifactBattle b;
    b.set(17, 200);
    GameObject* a = b.spawn({0, 0, 0}, 100);
    GameObject* n1 = b.spawn({0.5f, 0, 0}, 100);
    GameObject* n2 = b.spawn({1.0f, 0, 0}, 100);
    GameObject* far = b.spawn({1.7f, 0, 0}, 100);
    b.w.frames(1);
    // A kill without a hero starts the chain as well.
    b.g->TowerHit(a, 1000);
    EXPECT_FALSE(a->activeSelf());
    b.seconds(0.1f);
    EXPECT_TRUE(n1->activeSelf());
    // At 0.25 s the first blast has landed and the second is still waiting. If all blasts started
    // from the first monster, n2 would not fall later than n1.
    b.seconds(0.15f);
    EXPECT_FALSE(n1->activeSelf());
    EXPECT_TRUE(n2->activeSelf());
    b.seconds(0.2f);
    EXPECT_FALSE(n2->activeSelf());
    b.seconds(1);
    EXPECT_TRUE(far->activeSelf());
    EXPECT_FLOAT_EQ(ArtifactBattle::info(far)->Hp, 100);
}

TEST(ArtifactHits, TheScoreBonusMultipliesEveryCounter) {
    ArtifactBattle b;
    // A float has no room for the final 1 of this number, so arithmetic in float would miss the
    // exact result: 100000001 x 1.5 = 150000001.5, which goes to the even 150000002.
    b.g->MonsterKillScore = 100000001;
    b.g->BonusScore = 3;
    b.g->MonsterKillScoreNew = 1001;
    b.g->BonusScoreNew = 0;
    b.g->ArtifactApply_ScoreAdd();
    EXPECT_EQ(b.g->MonsterKillScore, 100000001);  // no effect, no change
    b.set(31, 50);
    b.g->ArtifactApply_ScoreAdd();
    EXPECT_EQ(b.g->MonsterKillScore, 150000002);  // exactly, past a float's whole numbers
    EXPECT_EQ(b.g->BonusScore, 4);                 // 4.5 to even
    EXPECT_EQ(b.g->MonsterKillScoreNew, 1502);     // 1501.5 to even
    EXPECT_EQ(b.g->BonusScoreNew, 0);
}
