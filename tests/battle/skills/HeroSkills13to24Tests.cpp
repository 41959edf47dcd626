// Skills of heroes 13 to 24 (hero 23's is its basic attack), cast by hand on bought heroes whose
// own attack cycle is off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/skills/SkillFixture.h"
#include "core/Singleton.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The signed turn in degrees, about the vertical axis, from direction `from` to `to`.
float YawBetween(Vector3 from, Vector3 to) {
    // The angle runs from +z toward +x, so {0,0,1} is 0 and {1,0,0} is 90 degrees. The vectors
    // need no normalising and their y is ignored.
    const float a = std::atan2(from.x, from.z), b = std::atan2(to.x, to.z);
    // Two angles within ±180 can differ by up to 360, so the loops below fold the result: from 170
    // to -170 the difference is -340, which becomes 20.
    float d = (b - a) * 180.0f / 3.14159265f;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    // An exact half turn keeps its sign, since both loops leave 180 and -180 alone.
    return d;
}

}  // namespace

TEST(HeroSkills13to24, Hero13SendsItsGradesShotsAtDifferentMonstersStrictlyInRange) {
    struct Case {
        int grade;
        int others;       // monsters in range besides the target
        bool oneAtRange;  // one more exactly at the range, which is left out
        size_t shots;
    };
    // Both limits show here: grade 5 with five monsters in range stops at 4 shots, while grade 5
    // with the target and one other sends only 2, because the monster at the range does not count.
    const Case cases[] = {{1, 0, false, 1}, {1, 4, false, 2}, {5, 4, false, 4}, {5, 1, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << ", " << c.others << " others");
        CastBattle b(13, c.grade);
        b.hero->HeroATKRange = 1.5f;
        GameObject* target = b.monster(b.at(0.5f, 0));
        // The others stand at x -0.2, -0.4 and so on, the fourth about 0.9 from the hero, so all
        // are well inside the range of 1.5.
        for (int i = 0; i < c.others; ++i) b.monster(b.at(-0.2f * static_cast<float>(i + 1), 0.4f));
        if (c.oneAtRange) b.monster(b.at(1.5f, 0));
        b.w.frames(1);
        b.cast(target);
        const auto shots = b.inUse("SkillEffect_13");
        ASSERT_EQ(shots.size(), c.shots);
        std::set<GameObject*> aimed;
        // The set folds shots that share a monster, so its size equals the number of shots only
        // when no two aim alike.
        for (GameObject* s : shots) aimed.insert(s->getComponent<CharacterWeapon>()->TargetMonster.get());
        EXPECT_EQ(aimed.size(), c.shots) << "each shot at another monster";
        EXPECT_TRUE(aimed.count(target));
    }
}

TEST(HeroSkills13to24, Hero14WaveAndHero17BeamTouchOnlyWhatIsThereAtTheCast) {
    for (int number : {14, 17}) {
        SCOPED_TRACE(number);
        CastBattle b(number, 1);
        b.hero->HeroATKRange = 1.5f;
        GameObject* there = b.monster(b.at(0.8f, 0));
        // Three units behind the hero is outside the range of 1.5, so the cast cannot touch it
        // there.
        GameObject* late = b.monster(b.at(0, -3));
        b.w.frames(1);
        // Both monsters start with the same health, so one value serves for both. At 1e7 a float
        // still holds whole numbers exactly, so a loss of 100 is not rounded away.
        const float full = SkillBattle::info(there)->Hp;
        b.cast(there);
        b.w.frames(12);  // 0.2 s
        // This is nearer to the hero than the monster already hit and on the same line, so only
        // the time of its arrival can spare it.
        late->setPosition(b.at(0.6f, 0));
        b.w.frames(30);
        // Hero 14's rule makes its own hit critical (x2).
        EXPECT_FLOAT_EQ(full - SkillBattle::info(there)->Hp, number == 14 ? 200 : 100)
            << "one hit, however long it stands inside";
        EXPECT_EQ(SkillBattle::info(late)->Hp, full) << "walked in after the first 0.1 s";
    }
}

TEST(HeroSkills13to24, Hero17BeamReachesATenthBeyondTheRangeTowardTheTarget) {
    CastBattle b(17, 1);
    b.hero->HeroATKRange = 1.5f;
    GameObject* target = b.monster(b.at(1, 0));
    // The beam ends 1.65 from the hero; monsters have a body of 0.2 around their centre.
    GameObject* reached = b.monster(b.at(1.6f, 0));
    // Its body starts at 1.8, past the beam's end at 1.65.
    GameObject* beyond = b.monster(b.at(2.0f, 0));
    // It is closer than the beam is long, so it stays unhurt only if the beam goes one way from
    // the hero.
    GameObject* behind = b.monster(b.at(-0.8f, 0));
    b.w.frames(1);
    const auto before = Hps({target, reached, beyond, behind});
    b.cast(target);
    GameObject* beam = b.inUse("SkillEffect_17").at(0);
    EXPECT_FLOAT_EQ(beam->localScale().x, 1.65f);
    b.w.frames(10);
    // The rule of hero 17 grows the cast's hits: x1, then x1.6.
    EXPECT_EQ(Lost({target, reached, beyond, behind}, before), (std::vector<float>{100, 160, 0, 0}));
    // With the 10 frames above this makes 70, about 1.17 s after the cast.
    b.w.frames(60);
    EXPECT_TRUE(b.parked(beam)) << "returned after 1 s";
}

TEST(HeroSkills13to24, Hero19VolleyAndHero20FanLeaveTheirShotsAsTheGradeSays) {
    // A shot placed in this frame still stands where it leaves from at the frame's end.
    auto launched = [](CastBattle& b, const char* key) {
        const Vector3 from = b.hero->gameObject()->position() + Vector3{0, b.hero->WeaponHPos, 0};
        int n = 0;
        // Adds 1 for a shot still at the launch point. One that has flown on for a frame is no
        // longer counted, so the sum is the number launched in this frame.
        for (GameObject* s : b.inUse(key)) n += Vector3::distance(s->position(), from) < 1e-4f;
        return n;
    };
    const int volley[] = {6, 10, 14, 20, 30};
    // The same pattern is expected at both speeds: the volley is paced by frames, not by game
    // time.
    for (float speed : {1.0f, 4.0f}) {
        for (int grade = 1; grade <= 5; ++grade) {
            SCOPED_TRACE(testing::Message() << "hero 19 grade " << grade << " at speed " << speed);
            CastBattle b(19, grade);
            GameObject* far = b.monster({-4.5f, 0, -4.5f});
            b.w.frames(1);
            b.g->GameSpeed = speed;
            b.g->ApplyGameSpeed();
            b.cast(far);
            // The first entry is read before any frame has run, so it holds the shot made by the
            // cast itself. The 40 frames below bring the list to 41 entries.
            std::vector<int> perFrame{launched(b, "SkillEffect_19")};
            for (int i = 0; i < 40; ++i) {
                b.w.frames(1);
                perFrame.push_back(launched(b, "SkillEffect_19"));
            }
            std::vector<int> expected(41, 0);
            // Grade 1 expects six ones and then 35 zeros, grade 5 thirty ones and then 11 zeros.
            // Comparing whole lists also catches a skipped frame or two shots in one, which a
            // total would hide.
            std::fill_n(expected.begin(), volley[grade - 1], 1);
            EXPECT_EQ(perFrame, expected) << "one shot a frame";
        }
    }
    // Grade 1 fires straight ahead and each further grade adds a pair 18 degrees wider, which
    // makes 2 x grade - 1 shots: 9 at grade 5.
    const std::vector<float> turns[] = {
        {0}, {0, 18, -18}, {0, 36, -36, 18, -18}, {0, 54, -54, 36, -36, 18, -18},
        {0, 72, -72, 54, -54, 36, -36, 18, -18}};
    for (int grade = 1; grade <= 5; ++grade) {
        SCOPED_TRACE(testing::Message() << "hero 20 grade " << grade);
        CastBattle b(20, grade);
        GameObject* target = b.monster(b.at(1, 1));
        b.w.frames(1);
        b.cast(target);
        // The turns are measured from the line to the target, which lies at 45 degrees here, so a
        // fan that ignored the target would be off by that much.
        const Vector3 toTarget = target->position() - b.hero->gameObject()->position();
        std::vector<float> got;
        // Rounding to whole degrees removes float noise, so the lists can be compared exactly.
        for (GameObject* s : b.inUse("SkillEffect_20")) got.push_back(std::round(YawBetween(toTarget, s->forward())));
        std::vector<float> want = turns[grade - 1];
        // Both lists are sorted because the order in which the shots are found does not matter.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "all in the cast's frame";
    }
}

TEST(HeroSkills13to24, SingleHitShotsHitOneOfTheMonstersTheyTouchAtOnce) {
    // Hero 19's shot stops at the first monster; hero 20's at grade 5 stuns and flies on, but
    // two monsters touched in the same step still take one hit between them.
    for (int number : {19, 20}) {
        SCOPED_TRACE(number);
        CastBattle b(number, 5);
        // Both stand on the same spot, so the shot reaches them in the same step.
        std::vector<GameObject*> pair = {b.monster(b.at(1, 0)), b.monster(b.at(1, 0))};
        GameObject* next = b.monster(b.at(2, 0));
        b.w.frames(1);
        const auto before = Hps({pair[0], pair[1], next});
        // The shot routines are called directly to get a single shot. A cast at grade 5 would send
        // 30 or 9 and blur the damage.
        if (number == 19) b.pat->SkillMake_19_1(b.hero, pair[0], "SkillEffect_19", 0, 1);
        else b.pat->SkillMake_20_1(b.hero, pair[0], "SkillEffect_20", 1, 0);
        GameObject* shot = b.inUse(number == 19 ? "SkillEffect_19" : "SkillEffect_20").at(0);
        // Pointed along +x, the shot passes through the pair at 1 and then the monster at 2.
        shot->lookAt(shot->position() + Vector3{1, 0, 0});
        b.w.frames(40);
        const auto lost = Lost({pair[0], pair[1], next}, before);
        // Only the sum is fixed. Which of the two takes the hit is left open.
        EXPECT_FLOAT_EQ(lost[0] + lost[1], 100);
        EXPECT_FLOAT_EQ(lost[2], number == 20 ? 100 : 0);
        if (number == 19) EXPECT_TRUE(b.parked(shot));
    }
}

TEST(HeroSkills13to24, Hero23ShotPiercesEveryMonsterOnItsLineGrowingFromZeroEachShot) {
    CastBattle b(23, 2);  // +0.4 per monster pierced, at most +2
    std::vector<GameObject*> line = {b.monster(b.at(0.6f, 0)), b.monster(b.at(1.2f, 0)), b.monster(b.at(1.8f, 0))};
    b.w.frames(1);
    // The second shot must deal the same as the first. Growth carried over would start it above
    // 50.
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        const auto before = Hps(line);
        b.attack(line[0]);
        b.w.frames(60);
        const auto lost = Lost(line, before);
        // HeroATK is 50 and the factors are 1, 1.4 and 1.8, which gives 50, 70 and 90 along the
        // line.
        EXPECT_FLOAT_EQ(lost[0], 50);
        EXPECT_FLOAT_EQ(lost[1], 70);
        EXPECT_FLOAT_EQ(lost[2], 90);
    }
    // The last shot left 60 frames earlier, so this brings it to 180 frames, or 3 s.
    b.w.frames(120);
    EXPECT_EQ(b.inUse("Character23_Weapon").size(), 0u) << "each shot goes back after 3 s";
}

TEST(HeroSkills13to24, BasicAttacksOfHeroes23_25And30RollTheHeroOptionsLikeBasicHits) {
    // A sure stun option: basic hits roll it, skill hits do not (hero 26's strike for contrast).
    for (int number : {23, 25, 30, 26}) {
        SCOPED_TRACE(number);
        CastBattle b(number, 1);
        b.S().HeroOptionValueList[static_cast<size_t>(number)].스턴 = 100;
        GameObject* m = b.monster(b.at(0.6f, 0));
        b.w.frames(1);
        if (number == 26) b.cast(m);
        else b.attack(m);
        b.w.frames(30);
        // Without this, hero 26's missing stun could just mean that its strike never landed.
        EXPECT_LT(SkillBattle::info(m)->Hp, SkillBattle::info(m)->MaxHp) << "it was hit";
        EXPECT_EQ(SkillBattle::info(m)->StunTime > 0, number != 26);
    }
}

TEST(HeroSkills13to24, Hero24BonusesAddUpAndExpireOnTheBuffedHeroesEvenWhenTheCasterLeaves) {
    {
        SCOPED_TRACE("cast twice at grade 3");
        CastBattle b(24, 3);
        HeroInfo* near = b.fieldHero(24, 1, b.at(0.6f, 0));
        HeroInfo* away = b.fieldHero(24, 1, b.at(1.2f, 0));
        GameObject* m = b.monster(b.at(0.5f, 1));
        b.cast(m);
        b.w.frames(120);
        // The first bonus is 2 s old here and still running, so the two overlap: 20 + 20 at grade
        // 3.
        b.cast(m);
        EXPECT_FLOAT_EQ(near->Hero24Skill_CriChanceV, 40);
        EXPECT_FLOAT_EQ(b.hero->Hero24Skill_CriChanceV, 40) << "the caster is among them";
        EXPECT_FLOAT_EQ(away->Hero24Skill_CriChanceV, 0);
        // Each cast hangs its own effect on the hero, and it goes away with its bonus.
        EXPECT_EQ(near->gameObject()->findChild("EffectRoot")->childCount(), 2u);
        // The first cast is now 301 frames old, just past its 5 s, while the second is 181 frames
        // old and keeps its 20.
        b.w.frames(180 + 1);
        EXPECT_FLOAT_EQ(near->Hero24Skill_CriChanceV, 20);
        // Now the second cast is 301 frames old too.
        b.w.frames(120);
        EXPECT_FLOAT_EQ(near->Hero24Skill_CriChanceV, 0);
        EXPECT_EQ(near->gameObject()->findChild("EffectRoot")->childCount(), 0u);
    }
    {
        SCOPED_TRACE("the caster sold at once");
        CastBattle b(24, 5);
        HeroInfo* near = b.fieldHero(24, 1, b.at(0.6f, 0));
        GameObject* m = b.monster(b.at(0.5f, 1));
        b.cast(m);
        EXPECT_FLOAT_EQ(near->Hero24Skill_CriChanceV, 50);
        // The caster goes right after the cast, so the bonus has to run out without it. Otherwise
        // the buffed hero would keep its 50 for good.
        b.g->HeroRemove(b.hero, b.g->HeroGradeList.front());
        b.w.frames(60 * 5 + 2);
        EXPECT_FLOAT_EQ(near->Hero24Skill_CriChanceV, 0);
    }
}

TEST(HeroSkills13to24, Hero22ZoneHitsAndSlowsWhatStandsUnderTheTargetAtTheCastOnce) {
    CastBattle b(22, 1);
    GameObject* target = b.monster(b.at(0.6f, 0));
    // It stands 0.3 from the target, inside the zone, while the next one is 1.2 off and outside.
    GameObject* beside = b.monster(b.at(0.6f, 0.3f));
    GameObject* away = b.monster(b.at(0.6f, 1.2f));
    b.w.frames(1);
    const auto before = Hps({target, beside, away});
    b.cast(target);
    // The monsters stand in the zone for this whole second, yet each loses one hit of 100.
    b.w.frames(60);
    EXPECT_EQ(Lost({target, beside, away}, before), (std::vector<float>{100, 100, 0}));
    EXPECT_GT(SkillBattle::info(beside)->SlowTime, 0) << "hero 22's rule slows what the zone touches";
    EXPECT_FLOAT_EQ(SkillBattle::info(away)->SlowTime, 0);
    // 185 frames since the cast, just over 3 s.
    b.w.frames(125);
    EXPECT_TRUE(b.parked(b.w->find("SkillEffect_22"))) << "returned after 3 s";
}
