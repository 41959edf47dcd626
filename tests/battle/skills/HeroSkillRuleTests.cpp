// The per-hero rules of skill hits, driven through the hit routine with a stand-in attacker.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/skills/SkillFixture.h"
#include "core/Singleton.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// One attacker and one monster, with hits passed straight to Collision_Monster, so a rule is
// tested without a cast, a flying weapon or an attack cycle.
struct RuleBattle : SkillBattle {
    HeroInfo* hero = nullptr;
    GameObject* m = nullptr;
    MonsterInfo* mi = nullptr;

    // The attacker is a bare object with a HeroInfo, not a bought hero, so plain() has to give it
    // its number and grade before the first hit. Tests may change hero->HeroNumber or
    // HeroMergeGrade later to make the same attacker hit under another rule.
    explicit RuleBattle(int number, int grade = 1) {
        open({1});
        hero = w->createObject("Attacker")->addComponent<HeroInfo>();
        plain(*hero, number, grade);
        // The effects the rules show come with their heroes' pool entries in a real team.
        for (const char* key : {"SkillEffect_6_1", "SkillEffect_14_1", "SkillEffect_26", "SkillEffect_26_1",
                                "SkillEffect_26_2", "SkillEffect_34_1"})
            pool->Register(key, std::string("1Character/Skill/Effect/") + key);
        m = monster({0, 0, 3});
        mi = info(m);
        w.frames(1);
    }
    // A skill hit for `damage`; returns what it took off the monster.
    float skillHit(float damage = 100, GameObject* weapon = nullptr, bool dot = false, HeroInfo* by = nullptr,
                   GameObject* target = nullptr) {
        // Target and attacker fall back to the battle's own pair. The health is read just before
        // the hit and just after it, so only damage dealt inside the call counts; burn ticks on
        // later frames do not.
        GameObject* t = target ? target : m;
        MonsterInfo* ti = info(t);
        const float before = ti->Hp;
        g->Collision_Monster(weapon, by ? by : hero, t, damage, true, dot, false, false);
        return before - ti->Hp;
    }
    GameObject* part(GameObject* monster, const char* name) {
        return monster->find(std::string("EffectRoot/") + name);
    }
    engine::Renderer* look(GameObject* monster) {
        return monster->child(0)->child(0)->getComponent<engine::Renderer>();
    }
};

}  // namespace

// Grade 1 burns for 3 s and ticks each 0.5 s, so 3 / 0.5 = 6 ticks of 10. Watching for 5 s leaves
// 2 s in which a surplus tick would be caught.
TEST(HeroSkillRules, Hero6BurnIsPutOnWithoutDamageAndTicksEveryHalfSecondInOneChain) {
    RuleBattle b(6, 1);  // grade 1: a 3 s burn
    b.hero->HeroSkillATK = 10;
    EXPECT_EQ(b.skillHit(100, nullptr, true), 0) << "putting the burn on deals nothing";
    const double applied = b.now();
    EXPECT_TRUE(b.mi->Hero6Skill_GethitCheck);
    ASSERT_EQ(b.part(b.m, "Hero6Skill")->childCount(), 1u);
    EXPECT_EQ(b.part(b.m, "Hero6Skill")->child(0)->name(), "SkillEffect_6_1");

    std::vector<double> ticks;
    float hp = b.mi->Hp;
    for (int i = 0; i < 60 * 5; ++i) {
        b.w.frames(1);
        // Health is compared after every single frame, so two ticks landing together would show as
        // a loss of 20 and fail the check for 10.
        if (b.mi->Hp < hp) {
            EXPECT_FLOAT_EQ(hp - b.mi->Hp, 10) << "one tick of the burning hero's skill damage";
            ticks.push_back(b.now() - applied);
            hp = b.mi->Hp;
        }
    }
    ASSERT_EQ(ticks.size(), 6u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.5 * (i + 1), 0.02);
    EXPECT_FALSE(b.mi->Hero6Skill_GethitCheck) << "the chain ends after the last tick";
    EXPECT_EQ(b.part(b.m, "Hero6Skill")->childCount(), 0u) << "its effect went back to the pool";
}

TEST(HeroSkillRules, Hero6ReapplyingOnlyRefreshesTheRunningBurn) {
    RuleBattle b(6, 1);
    b.hero->HeroSkillATK = 10;
    b.skillHit(100, nullptr, true);
    const double applied = b.now();
    std::vector<double> ticks;
    float hp = b.mi->Hp;
    bool reapplied = false;
    for (int i = 0; i < 60 * 6; ++i) {
        b.w.frames(1);
        // 1.2 s falls between the ticks at 1.0 and 1.5, so the refresh cannot be mistaken for a
        // tick and a restarted rhythm would show up as ticks at 1.7, 2.2 and so on.
        if (!reapplied && b.now() - applied >= 1.2) {
            reapplied = true;
            EXPECT_EQ(b.skillHit(100, nullptr, true), 0);
            EXPECT_EQ(b.part(b.m, "Hero6Skill")->childCount(), 1u) << "no second effect";
            hp = b.mi->Hp;
        }
        if (b.mi->Hp < hp) {
            EXPECT_FLOAT_EQ(hp - b.mi->Hp, 10) << "never two ticks at once";
            ticks.push_back(b.now() - applied);
            hp = b.mi->Hp;
        }
    }
    // Ticks at 0.5 and 1.0, then the refreshed 3 s from 1.2 run down from the tick at 1.5.
    ASSERT_EQ(ticks.size(), 8u);
    // The old rhythm must survive the refresh: after the tick at 1.5 come five more, at 2.0 to
    // 4.0, which makes 2 + 1 + 5 = 8.
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], 0.5 * (i + 1), 0.02);
    EXPECT_FALSE(b.mi->Hero6Skill_GethitCheck);
}

// Grade 2 gives a 4 s debuff. The debuff has to be put on before the critical is decided, or the
// first hit would deal 100 instead of 200.
TEST(HeroSkillRules, Hero14MakesItsFirstHitCriticalAndKeepsOneEffect) {
    RuleBattle b(14, 2);
    EXPECT_FLOAT_EQ(b.skillHit(100), 200) << "critical (x2) already on the hit that debuffs";
    EXPECT_TRUE(b.mi->Cri100PerSkill_GethitCheck);
    EXPECT_FLOAT_EQ(b.mi->Cri100PerSkill_Time, 4);
    b.w.frames(60);
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->Cri100PerSkill_Time, 4) << "a later hit refreshes the time";
    EXPECT_EQ(b.part(b.m, "Cri100PerSkill")->childCount(), 1u);
    // Another grade keeps the duration the monster already carries.
    b.w.frames(60);
    // Grade 0 lies outside 1 to 5, where the hero 14 table returns the value passed in. The
    // expected 4 is the full duration, not the 3 s that would be left a second after the last hit.
    b.hero->HeroMergeGrade = 0;
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->Cri100PerSkill_Time, 4);
}

// The growth is counted on the hero, not on the monster or a weapon, so the count has to be reset
// to -1 before the first hit for that hit to come out at x1.
TEST(HeroSkillRules, Hero17HitsGrowToSevenPointSixThenStayAtSeven) {
    RuleBattle b(17, 1);
    b.hero->Hero17SkillConNum = -1;  // what its cast sets
    for (int hit = 1; hit <= 15; ++hit) {
        SCOPED_TRACE(hit);
        // Hit 2 deals x1.6 and hit 12 x7.6, then hit 13 drops to x7. The peak is above the
        // plateau, so clamping the growth at 7 would break hit 12.
        const float expected = hit <= 12 ? 1 + 0.6f * static_cast<float>(hit - 1) : 7.0f;
        EXPECT_NEAR(b.skillHit(100), 100 * expected, 1e-3);
    }
}

// Grade 2 adds 0.4 for each monster already passed, up to 2. The sixth hit reaches 1 + 5 x 0.4 = 3
// and later ones stay there.
TEST(HeroSkillRules, Hero23PiercingBonusGrowsToItsCapAndTheHitsRollOptions) {
    RuleBattle b(23, 2);
    b.hero->HeroATK = 100;
    GameObject* shot = b.w->createObject("Shot");
    CharacterWeapon* weapon = shot->addComponent<CharacterWeapon>();
    // The pass count lives on the weapon, so every hit must be given the same shot; a new weapon
    // would start again at x1.
    weapon->Hero23Skill_PassNum = 0;  // what its launch sets
    const float expected[] = {1, 1.4f, 1.8f, 2.2f, 2.6f, 3, 3, 3};
    for (float x : expected) EXPECT_NEAR(b.skillHit(100, shot), 100 * x, 1e-3);
    // Its hits count as basic hits: the stun option rolls on them.
    b.S().HeroOptionValueList.at(23).스턴 = 100;
    b.skillHit(100, shot);
    EXPECT_GT(b.mi->StunTime, 0);
}

// Each stack runs its own 5 s and takes off only its own 1.5 when it ends. The sum sits on the
// monster, which is why hits of other heroes profit from it too.
TEST(HeroSkillRules, Hero26StacksMakeLaterHitsStrongerAndExpireApart) {
    RuleBattle b(26, 5);  // grade 5 always succeeds, +1.5 a stack
    b.skillHit(100);
    EXPECT_TRUE(b.mi->Hero26Skill_GethitCheck);
    EXPECT_FLOAT_EQ(b.mi->Hero26Skill_AddATKValue, 1.5f);
    EXPECT_EQ(b.part(b.m, "Hero26Skill")->childCount(), 1u);
    b.w.frames(60);  // the second stack one second later
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->Hero26Skill_AddATKValue, 3.0f);
    EXPECT_EQ(b.part(b.m, "Hero26Skill")->childCount(), 1u) << "one effect for all stacks";

    // Changing the number also keeps this hit from adding a third stack. With two stacks the
    // damage is 100 x (1 + 3) = 400.
    b.hero->HeroNumber = 1;  // any later hit, even a basic one
    const float before = b.mi->Hp;
    b.g->Collision_Monster(nullptr, b.hero, b.m, 100, false, false, false, false);
    EXPECT_FLOAT_EQ(before - b.mi->Hp, 400);

    // These 246 frames and the 60 before them make 306, or 5.1 s for the first stack but only 4.1
    // s for the second.
    b.w.frames(60 * 4 + 6);  // 5.1 s after the first
    EXPECT_FLOAT_EQ(b.mi->Hero26Skill_AddATKValue, 1.5f) << "the first stack came off alone";
    b.w.frames(60);
    EXPECT_FLOAT_EQ(b.mi->Hero26Skill_AddATKValue, 0);
    EXPECT_FALSE(b.mi->Hero26Skill_GethitCheck);
}

// The mark is stored on the monster and multiplies the next skill hit by 1 + 3, whoever deals it.
// Hero 34 cashes in and marks again in one hit, while another hero's hit uses the mark up, so the
// last hit is back to 100.
TEST(HeroSkillRules, Hero34MarkIsCashedInByAnotherHerosSkillHit) {
    RuleBattle b(34, 2);  // mark 3
    HeroInfo* other = b.w->createObject("Other")->addComponent<HeroInfo>();
    SkillBattle::plain(*other, 1, 1);
    EXPECT_FLOAT_EQ(b.skillHit(100), 100) << "the marking hit itself is plain";
    EXPECT_TRUE(b.mi->Hero34Skill_Check);
    EXPECT_FALSE(b.hero->Hero34Skill_MCheck) << "cleared again once the hit passed the mark";
    EXPECT_EQ(b.part(b.m, "Hero34Skill")->childCount(), 1u);

    EXPECT_FLOAT_EQ(b.skillHit(100), 400) << "hero 34 on its own mark: x(1 + 3), then marks anew";
    EXPECT_TRUE(b.mi->Hero34Skill_Check);

    const float basic = b.mi->Hp;
    b.g->Collision_Monster(nullptr, other, b.m, 100, false, false, false, false);
    EXPECT_FLOAT_EQ(basic - b.mi->Hp, 100) << "a basic hit leaves the mark";
    EXPECT_FLOAT_EQ(b.skillHit(100, nullptr, false, other), 400) << "another hero's skill hit cashes it in";
    EXPECT_FALSE(b.mi->Hero34Skill_Check);
    EXPECT_EQ(b.part(b.m, "Hero34Skill")->childCount(), 0u);
    EXPECT_FLOAT_EQ(b.skillHit(100, nullptr, false, other), 100);
}

// The three grades used here slow for 4, 2 and 6 s. A new slow only wins if it is longer than the
// time left, not longer than the first slow's full time.
TEST(HeroSkillRules, Hero22ShorterSlowNeverReplacesALongerOneAndTheTintGoesAfterTheLast) {
    RuleBattle b(22, 3);  // 4 s
    b.g->Mpb_SlowColor.setColor("_Color", engine::Color(0, 0, 1, 1));
    b.mi->GethitCheck = true;  // no hit flash in the way of the tint
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->SlowTime, 4);
    EXPECT_FLOAT_EQ(b.mi->SlowSpeed, b.g->MonsterSlowSpeed);
    EXPECT_EQ(b.look(b.m)->propertyBlock(), b.g->Mpb_SlowColor);
    b.w.frames(60);
    b.hero->HeroMergeGrade = 1;  // 2 s: shorter than the 3 s left
    b.skillHit(100);
    EXPECT_NEAR(b.mi->SlowTime, 3, 0.02);
    b.hero->HeroMergeGrade = 5;  // 6 s: longer, takes over
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->SlowTime, 6);
    // The 6 s slow still has 2 s to run here, while the first slow's 4 s are over. If the end of
    // the first slow cleared the tint without looking at the time left, the monster would lose its
    // colour too early.
    b.w.frames(60 * 4);  // past the first slow's end (4.1 s)
    EXPECT_TRUE(b.look(b.m)->hasPropertyBlock()) << "the longer slow keeps its tint";
    b.w.frames(60 * 2 + 12);  // 6.2 s after the longer one
    EXPECT_FALSE(b.look(b.m)->hasPropertyBlock());

    // Bosses and world bosses slow by their own factors.
    b.mi->SlowTime = 0;
    // SlowTime is zeroed before each of these hits because a slow that is not longer than the
    // running one is refused, and SlowSpeed would then keep its former value.
    b.mi->BossTypeCheck = true;
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->SlowSpeed, b.g->BossMonsterSlowSpeed);
    b.mi->SlowTime = 0;
    // BossTypeCheck is still set at this point, so this also pins the order of the choice: the
    // world boss factor wins when both flags are true.
    b.mi->WorldBossTypeCheck = true;
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->SlowSpeed, b.g->WorldBossMonsterSlowSpeed);
}

// The neighbours stand 0.2, 0.4 and 0.55 from the target. The rule stuns just one of those within
// 0.5, the last in the query's result order, so a change in that order changes who is stunned.
TEST(HeroSkillRules, Hero4StunsTheTargetAndTheLastNeighbourWithinHalfAUnit) {
    RuleBattle b(4, 1);
    GameObject* near1 = b.monster({0.2f, 0, 3});
    GameObject* near2 = b.monster({0, 0, 3.4f});
    GameObject* outside = b.monster({0.55f, 0, 3});  // its collider touches the query, its centre is too far
    b.w.frames(1);
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->StunTime, 1.5f);
    EXPECT_FLOAT_EQ(SkillBattle::info(near1)->StunTime, 0) << "nearer neighbour: not the last in result order";
    EXPECT_FLOAT_EQ(SkillBattle::info(near2)->StunTime, 1.5f);
    EXPECT_FLOAT_EQ(SkillBattle::info(outside)->StunTime, 0);
    // A boss shrugs the stun off, its neighbour does not.
    SkillBattle::info(near2)->StunTime = 0;
    b.mi->StunTime = 0;
    // The target's immunity must not end the rule early: the neighbour search still has to run
    // from a boss.
    b.mi->BossTypeCheck = true;
    b.skillHit(100);
    EXPECT_FLOAT_EQ(b.mi->StunTime, 0);
    EXPECT_FLOAT_EQ(SkillBattle::info(near2)->StunTime, 1.5f);
}

TEST(HeroSkillRules, DamageFactorsAndManaOfTheRemainingHeroes) {
    struct Case {
        const char* what;
        int hero, grade;
        std::function<void(RuleBattle&)> setUp;
        float dealt;
    };
    // The factors come from the grade tables: hero 28 at grade 3 has x6 on a standing monster.
    // Hero 32 at grade 2 adds 5 for each unit of distance, and from z 1 to z 3 that is 1 + 2 x 5 =
    // 11. Hero 36 at grade 4 has x1.6, and exactly half health already counts as low.
    const Case cases[] = {
        {"28 on a walking monster", 28, 3, [](RuleBattle&) {}, 100},
        {"28 on a standing monster", 28, 3, [](RuleBattle& b) { b.mi->Hero28Skill_StopCheck = true; }, 600},
        {"32 by distance from where it cast", 32, 2, [](RuleBattle& b) { b.hero->HeroPosSave = {0, 0, 1}; }, 1100},
        {"36 above half health", 36, 4, [](RuleBattle& b) { b.mi->Hp = b.mi->MaxHp * 0.6f; }, 100},
        {"36 at half health", 36, 4, [](RuleBattle& b) { b.mi->Hp = b.mi->MaxHp * 0.5f; }, 160},
        {"30's hits take its critical bonus at once", 30, 1,
         [](RuleBattle& b) { b.hero->Hero30Skill_CriChanceV = 100; }, 200},
        {"no rule for 1", 1, 5, [](RuleBattle&) {}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh battle, so flags, stacks and lost health cannot carry over into
        // the next factor.
        RuleBattle b(c.hero, c.grade);
        c.setUp(b);
        EXPECT_NEAR(b.skillHit(100), c.dealt, 1e-2);
    }

    // Mana: hero 31 gives every hero of the battle its grade's mana, hero 36 only itself.
    RuleBattle b(31, 3);
    HeroInfo* a = b.buyRandom();
    HeroInfo* c = b.buyRandom();
    // Both bars start empty with room for 100, so the mana read afterwards is the sum of what the
    // skill hits gave.
    a->MaxMp = c->MaxMp = 100;
    a->Mp = c->Mp = 0;
    b.skillHit(100);
    EXPECT_FLOAT_EQ(a->Mp, 9);
    EXPECT_FLOAT_EQ(c->Mp, 9);
    // The first bought hero is turned into a grade 5 hero 36, worth 10 mana a hit: 9 + 10 = 19 for
    // itself, while the other one stays at 9.
    SkillBattle::plain(*a, 36, 5);
    b.skillHit(100, nullptr, false, a);
    EXPECT_FLOAT_EQ(a->Mp, 19);
    EXPECT_FLOAT_EQ(c->Mp, 9);
}
