// Skills of heroes 25 to 36 (25's and 30's are their basic attacks), cast by hand on bought heroes
// whose own attack cycle is off.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/skills/SkillFixture.h"

using engine::GameObject;
using engine::Vector3;

TEST(HeroSkills25to36, Hero25ShotDealsNothingItselfAndBurstsIntoABlastSizedByGrade) {
    // One factor per grade scales both the blast's damage and its size.
    const float factor[] = {1, 1.1f, 1.2f, 1.3f, 1.5f};
    for (int grade = 1; grade <= 5; ++grade) {
        SCOPED_TRACE(grade);
        CastBattle b(25, grade);
        GameObject* target = b.monster(b.at(1, 0));
        GameObject* aside = b.monster(b.at(1, 1.5f));  // well outside the blast
        b.w.frames(1);
        const auto before = Hps({target, aside});
        b.attack(target);
        GameObject* shot = b.inUse("Character25_Weapon").at(0);
        // The 120-frame limit ends the loop even if the shot never bursts, so a failure shows in
        // the checks below instead of hanging the test.
        for (int i = 0; i < 120 && shot->activeSelf(); ++i) b.w.frames(1);
        b.w.frames(3);
        // HeroATK 50: only the blast's hit, none for the shot's arrival (its skill damage is 100).
        const auto lost = Lost({target, aside}, before);
        // At grade 5 this is 50 x 1.5 = 75. A hit from the shot itself would add to it.
        EXPECT_NEAR(lost[0], 50 * factor[grade - 1], 1e-3);
        EXPECT_FLOAT_EQ(lost[1], 0);
        GameObject* blast = b.inUse("SkillEffect_25").at(0);
        EXPECT_FLOAT_EQ(blast->localScale().x, factor[grade - 1]);
    }
}

TEST(HeroSkills25to36, Hero27Grade5DropsFourMeteorsOnMonstersDrawnAnew) {
    CastBattle b(27, 5);
    std::vector<GameObject*> ms = {b.monster(b.at(1, 0)), b.monster(b.at(-1, 0)), b.monster(b.at(0, -1))};
    b.w.frames(1);
    // Meteors start 2.5 above the hero's place, so one standing exactly there was dropped in the
    // current frame.
    const Vector3 drop = {b.home.x, 2.5f, b.home.z};
    std::set<GameObject*> aimed;
    for (int cast = 0; cast < 4; ++cast) {
        SCOPED_TRACE(cast);
        b.cast(ms[0]);
        const double start = b.now();
        std::vector<double> drops;
        // 100 frames are about 1.67 s. The fourth meteor falls at 1.2 s, so a wrong fifth one at
        // 1.6 s would still be seen.
        for (int i = 0; i < 100; ++i) {
            // Looking before the frame runs catches the first meteor, which the cast itself drops
            // at time 0.
            for (GameObject* m : b.inUse("SkillEffect_27"))
                if (Vector3::distance(m->position(), drop) < 1e-4f) {
                    drops.push_back(b.now() - start);
                    aimed.insert(m->getComponent<CharacterWeapon>()->TargetMonster.get());
                }
            b.w.frames(1);
        }
        ASSERT_EQ(drops.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(drops[static_cast<size_t>(k)], 0.4 * k, 1e-6);
    }
    // The targets are gathered over all four casts, 16 meteors, because a single cast need not
    // pick each monster.
    EXPECT_EQ(aimed, (std::set<GameObject*>(ms.begin(), ms.end()))) << "not only the cast's target";

    // With nobody left in the list the chain ends.
    b.cast(ms[0]);
    // Emptied after the cast, so the first meteor is already out and only the later draws find no
    // monster.
    b.g->MonsterList.clear();
    int later = 0;
    for (int i = 0; i < 100; ++i) {
        // The frame runs before the look, so the first meteor has left the drop point and is not
        // counted.
        b.w.frames(1);
        for (GameObject* m : b.inUse("SkillEffect_27")) later += Vector3::distance(m->position(), drop) < 1e-4f;
    }
    EXPECT_EQ(later, 0);
}

TEST(HeroSkills25to36, Hero29KnocksBackForItsGradesTimeAndTurnsItsWholeBody) {
    // Grades 0 and 6 lie outside 1 to 5 and check that the skill follows the table past both its
    // ends.
    for (int grade = 0; grade <= 6; ++grade) {
        SCOPED_TRACE(grade);
        CastBattle b(29, grade);
        GameObject* m = b.monster(b.at(0, -0.6f));
        b.w.frames(1);
        b.cast(m);
        MonsterInfo* mi = SkillBattle::info(m);
        EXPECT_FLOAT_EQ(SkillBattle::info(m)->MaxHp - mi->Hp, 100);
        // MonsterBackMoveEnd is a point in time, so the current time is taken off. No frame has
        // run since the cast, which leaves the full duration.
        EXPECT_NEAR(mi->MonsterBackMoveEnd - b.now(), hero_grades::Hero29KnockBack.At(grade), 1e-6);
        EXPECT_NEAR(Vector3::distance(b.hero->gameObject()->forward(), {0, 0, -1}), 0, 1e-5) << "the root faces it";
    }
}

TEST(HeroSkills25to36, Hero30CriticalChanceGrowsOnOneTargetAndRestartsOnAnother) {
    CastBattle b(30, 2);
    // With a base of 0 the chance read below is the growth alone.
    b.hero->CriticalChance_Value = 0;
    GameObject* one = b.monster(b.at(0.4f, 0));
    GameObject* other = b.monster(b.at(0, 0.4f));
    b.w.frames(1);
    std::vector<float> chances;
    for (int i = 0; i < 5; ++i) {
        b.attack(one);
        // Read after each attack: the first on a target adds nothing and each repeat adds 20 at
        // grade 2.
        chances.push_back(b.hero->CriticalChance);
    }
    EXPECT_EQ(chances, (std::vector<float>{0, 20, 40, 60, 80}));
    b.attack(other);
    EXPECT_FLOAT_EQ(b.hero->CriticalChance, 0);
}

TEST(HeroSkills25to36, Hero36BurstReachesATenthBeyondTheRangeFromTheRoot) {
    CastBattle b(36, 1);
    b.hero->HeroATKRange = 1;
    // With a range of 1 the burst reaches 1.1. The monster at 1.05 is past the range but hit,
    // while the one exactly at 1.1 is not, its body not counting.
    std::vector<GameObject*> ms = {b.monster(b.at(0.5f, 0)), b.monster(b.at(0, 1.05f)), b.monster(b.at(1.1f, 0))};
    b.w.frames(1);
    const auto before = Hps(ms);
    b.cast(ms[0]);
    // No frame runs between the cast and this check, so the burst has to hit within the cast
    // itself.
    EXPECT_EQ(Lost(ms, before), (std::vector<float>{100, 100, 0}));
}

TEST(HeroSkills25to36, Hero31WaveAndHero15ShotHitEveryMonsterOnTheirWayOnce) {
    for (int number : {15, 31}) {
        SCOPED_TRACE(number);
        CastBattle b(number, 1);
        std::vector<GameObject*> line = {b.monster(b.at(0.8f, 0)), b.monster(b.at(1.6f, 0)),
                                         b.monster(b.at(2.4f, 0))};
        // Level with the second monster but 1.2 to the side, so it shows that the shot and the
        // wave keep to their lane.
        GameObject* aside = b.monster(b.at(1.6f, 1.2f));
        b.w.frames(1);
        const auto before = Hps({line[0], line[1], line[2], aside});
        b.cast(line[0]);
        // 2.5 s give the slower of the two time to pass the last monster at 2.4, and also time for
        // a wrong second hit to show.
        b.w.frames(150);
        EXPECT_EQ(Lost({line[0], line[1], line[2], aside}, before), (std::vector<float>{100, 100, 100, 0}));
    }
}

TEST(HeroSkills25to36, Hero32ShotGrowsWithTheDistanceFromWhereTheHeroCast) {
    CastBattle b(32, 1);  // x (1 + 3 per unit)
    GameObject* m = b.monster(b.at(1, 0));
    b.w.frames(1);
    b.cast(m);
    // From here the monster is only 0.5 away, which would give 100 x (1 + 1.5) = 250 instead of
    // the 400 expected from the cast's place.
    b.hero->gameObject()->setPosition(b.at(1, 0.5f));  // where it stands later does not count
    GameObject* shot = b.inUse("SkillEffect_32").at(0);
    for (int i = 0; i < 120 && shot->activeSelf(); ++i) b.w.frames(1);
    EXPECT_NEAR(SkillBattle::info(m)->MaxHp - SkillBattle::info(m)->Hp, 400, 1e-2);
}
