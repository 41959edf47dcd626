/*
 * Lets bosses follow their own skill schedule on paths of chosen length and checks when they cast,
 * attack, dash or jump. UseLog compares the skill clocks from frame to frame and turns their
 * changes into lists of use times, which the tests then measure against cool-downs. It has to be
 * created after the spawn and fed once a frame from the run callback. Where a result comes from a
 * clip event, the test waits a little past the cast before reading the battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/bossskills/BossFixture.h"
#include "engine/anim/Animator.h"

using engine::GameObject;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kCycle = 2.857143f;  // an attack's or cast's cool-down

// Uses of skill k, by the behaviour's skill clock, seen frame by frame.
struct UseLog {
    // All times are on the boss's own Skill_Time clock, in the order in which they happened.
    std::vector<float> skill1, skill2, actions;  // actions: casts and castle attacks
    float v1, v2;
    bool busy = false;
    // Starts from the clock values at spawn, so those are not taken for a first use.
    explicit UseLog(const Boss& b) : v1(b.m->SkillReTimeV[0]), v2(b.m->SkillReTimeV[1]) {}
    void see(const Boss& b) {
        bool cast = false;
        // A changed clock is the sign of a use. The time stored is the behaviour's current one,
        // not the value in the clock.
        if (b.m->SkillReTimeV[0] != v1) {
            v1 = b.m->SkillReTimeV[0];
            skill1.push_back(b.p->Skill_Time);
            cast = true;
        }
        // A skill 1 that re-arms skill 2 (boss 6) moves both clocks: that is one use.
        if (b.m->SkillReTimeV[1] != v2) {
            // The new value is stored even when the use is not counted; otherwise the next frame
            // would report it as a skill 2 cast.
            v2 = b.m->SkillReTimeV[1];
            if (!cast) skill2.push_back(b.p->Skill_Time);
            cast = true;
        }
        // A castle attack counts at the frame its flag rises, not for as long as it is held. A
        // cast that raises the same flag adds a single entry.
        if (cast || (!busy && b.m->CharacterAttackCheck)) actions.push_back(b.p->Skill_Time);
        busy = b.m->CharacterAttackCheck;
    }
};

}  // namespace

TEST(BossSchedule, Boss1CastsAtTwoSecondsThenEveryTenNeverInsideAnotherAction) {
    BossField f(6);
    Boss b = f.spawn(6000);
    UseLog log(b);
    // Minus one means not sampled yet; the tiles are read once, 0.6 s after the first cast, when
    // the clip's event has passed.
    int sealedAfterFirst = -1;
    f.run(45, [&](float) {
        log.see(b);
        if (sealedAfterFirst < 0 && !log.skill1.empty() && b.p->Skill_Time > log.skill1[0] + 0.6f)
            sealedAfterFirst = f.sealedTiles();
    });
    ASSERT_GE(log.skill1.size(), 3u);
    EXPECT_NEAR(log.skill1[0], 2, 2 * kFrame);
    EXPECT_EQ(sealedAfterFirst, 3);  // three distinct tiles at the clip's event
    // Later casts may come late, because the boss finishes a running action first, but not early.
    // Hence a lower bound instead of an exact gap.
    for (size_t i = 1; i < log.skill1.size(); ++i) EXPECT_GE(log.skill1[i] - log.skill1[i - 1], 10 - kFrame);
    ASSERT_GT(log.actions.size(), log.skill1.size());  // it reached the castle and attacked too
    // Casts and castle attacks share one list, so this also catches a cast that starts inside an
    // attack.
    for (size_t i = 1; i < log.actions.size(); ++i) EXPECT_GE(log.actions[i] - log.actions[i - 1], kCycle - kFrame);
}

TEST(BossSchedule, Boss3StandsBeforeTheEndCastingWheneverFree) {
    BossField f(6);
    Boss b = f.spawn(6020, 3);
    UseLog log(b);
    bool attacked = false, reachedEnd = false;
    std::vector<float> lastStretch;  // casts once walking to the last point
    f.run(40, [&](float) {
        // The size before the update tells whether this frame added an action.
        size_t before = log.actions.size();
        log.see(b);
        // From the last point but one the boss has no more walking to finish, so each further cast
        // should follow the one before it directly.
        if (log.actions.size() > before && b.p->GroundPointCount >= b.p->MoveLineMaxCount - 1)
            lastStretch.push_back(b.p->Skill_Time);
        attacked |= b.p->MonsterState == MonsterState::eAttack;
        reachedEnd |= b.p->GroundPointCount >= b.p->MoveLineMaxCount;
    });
    EXPECT_FALSE(attacked);
    EXPECT_FALSE(reachedEnd);
    ASSERT_GE(lastStretch.size(), 8u);
    // A near match in both directions: a gap above one cool-down would mean the boss stood idle.
    for (size_t i = 1; i < lastStretch.size(); ++i) EXPECT_NEAR(lastStretch[i] - lastStretch[i - 1], kCycle, 2 * kFrame);
    // The stone rain takes its turn whenever it is ready (every 15 s), the runners all others.
    ASSERT_GE(log.skill2.size(), 2u);
    // The rain is ready after 15 s but may have to wait for the cast in progress, so up to one
    // cycle of delay is allowed.
    EXPECT_NEAR(log.skill2[1] - log.skill2[0], 15, kCycle + kFrame);
    // Each runner counts into the wave when it is made.
    EXPECT_EQ(f.g->MonsterAllNum, static_cast<int>(log.skill1.size()));
}

TEST(BossSchedule, Boss6NeverCastsAtThePathEndAndDevoursSevenSecondsAfterEachSummon) {
    {
        BossField f(6);
        Boss b = f.spawn(6050, 4);  // at the end long before its first summon is due (8 s)
        UseLog log(b);
        f.run(25, [&](float) { log.see(b); });
        EXPECT_TRUE(log.skill1.empty());
        EXPECT_TRUE(log.skill2.empty());
        EXPECT_GT(f.castleLost(), 0);  // it attacks instead
    }
    BossField f(16);
    Boss b = f.spawn(6050);
    UseLog log(b);
    // In summonsAlive, -1 means a devour has started and the count is still to be taken.
    int summonsAlive = 0, eaten = 0;
    f.run(30, [&](float) {
        // Read before the log update, so that growth marks a new devour in this frame.
        size_t devours = log.skill2.size();
        log.see(b);
        if (log.skill2.size() > devours) summonsAlive = -1;  // look again after the clip's event
        // Waits 0.7 s after the cast so that the clip's event has taken its victim before the
        // living are counted.
        if (summonsAlive == -1 && b.p->Skill_Time > log.skill2.back() + 0.7f) {
            summonsAlive = 0;
            for (const auto& weak : f.g->MonsterList)
                if (GameObject* root = weak.get(); root && root->activeInHierarchy())
                    if (root->getComponent<MonsterInfo>()->SummonMonsterCheck) ++summonsAlive;
            // Taken at the same moment as the count, so one eaten and one alive add up to the two
            // summoned.
            eaten = f.g->MonsterDeathNum;
        }
    });
    ASSERT_EQ(log.skill1.size(), 2u);  // at 8 s and 26 s
    EXPECT_NEAR(log.skill1[0], 8, 2 * kFrame);
    ASSERT_GE(log.skill2.size(), 1u);
    // Pairs each devour with the summon of the same index. The summon at 26 s would be followed at
    // 33 s, past the 30 s run, so it has no partner.
    for (size_t i = 0; i < log.skill2.size(); ++i) EXPECT_NEAR(log.skill2[i] - log.skill1[i], 7, 2 * kFrame);
    EXPECT_EQ(eaten, 1);  // of its two summons, the first
    EXPECT_EQ(summonsAlive, 1);
}

TEST(BossSchedule, Boss12CastsItsSecondSkillThreeTimesAndNothingElse) {
    BossField f(30);
    Boss b = f.spawn(6110);
    UseLog log(b);
    // 70 s is far beyond the three casts, so a fourth would have had time to appear. The cleared
    // skill switch confirms that the skill is used up.
    f.run(70, [&](float) { log.see(b); });
    EXPECT_TRUE(log.skill1.empty());
    ASSERT_EQ(log.skill2.size(), 3u);
    EXPECT_NEAR(log.skill2[0], 15, 2 * kFrame);
    EXPECT_FALSE(b.m->SkillCheck[1]);
}

TEST(BossSchedule, Boss2DashesAtItsSpeedFactorOfTheBattleSpeed) {
    for (float speed : {1.0f, 1.5f}) {
        SCOPED_TRACE(speed);
        BossField f(10);
        // The battle speed is set before the spawn, so the whole life of the boss runs under it.
        f.g->GameSpeed = speed;
        Boss b = f.spawn(6010, 4);
        float fastest = 0, lost = 0;
        bool stood = false;
        std::vector<float> hits;  // its summons reach the castle too, for 3 each
        f.run(20, [&](float) {
            fastest = std::max(fastest, b.m->FastSpeed);
            stood |= b.m->FastSpeed == 0;
            // Splits the castle's loss by frame, so that the dash's 30 can be told from the
            // summons' hits of 3.
            if (f.castleLost() != lost) hits.push_back(f.castleLost() - lost);
            lost = f.castleLost();
        });
        EXPECT_TRUE(stood);  // the wind-up
        // 35 * 1.5 = 52.5 at the faster battle speed.
        EXPECT_FLOAT_EQ(fastest, speed == 1.0f ? 35 : 52.5f);
        EXPECT_EQ(std::count(hits.begin(), hits.end(), 30.0f), 1);  // the dash's hit
        EXPECT_FALSE(b.m->BodyAttackCheck);
        // One is the normal factor, so the boss is back at walking speed once the dash is over.
        EXPECT_FLOAT_EQ(b.m->FastSpeed, 1);
    }
}

TEST(BossSchedule, Boss8ChargesThreePointsBeforeTheEnd) {
    BossField f(10);
    Boss b = f.spawn(6070, 5);
    int chargeAt = -1;
    float fastest = 0, firstHit = 0;
    f.run(10, [&](float) {
        // Keeps the path point at which the body attack first switches on; on ten points that is
        // 7.
        if (chargeAt < 0 && b.m->BodyAttackCheck) chargeAt = b.p->GroundPointCount;
        fastest = std::max(fastest, b.m->FastSpeed);
        // Holds the first loss that is not zero. Later castle attacks do not overwrite it.
        if (firstHit == 0) firstHit = f.castleLost();
    });
    EXPECT_EQ(chargeAt, 10 - 3);
    EXPECT_FLOAT_EQ(fastest, 13);
    EXPECT_FLOAT_EQ(firstHit, 15);
}

TEST(BossSchedule, Boss8JumpsForwardFarFromTheEndAndBackNearIt) {
    {
        BossField f(20);
        Boss b = f.spawn(6070);
        int startedAt = -1;
        bool back = false;
        float fastest = 0;
        f.run(9.5f, [&](float) {
            // The second skill's switch goes off while a jump runs, so its first off frame is the
            // start of the jump.
            if (startedAt < 0 && !b.m->SkillCheck[1]) startedAt = b.p->GroundPointCount;
            back |= b.m->MonsterBackMoveCheck;
            fastest = std::max(fastest, b.m->FastSpeed);
        });
        EXPECT_GE(startedAt, 0);
        EXPECT_LT(startedAt, 20 - 5);
        EXPECT_FALSE(back);
        EXPECT_FLOAT_EQ(fastest, 7);
        EXPECT_TRUE(b.m->SkillCheck[1]);  // the clip's end event closed the jump
        EXPECT_EQ(b.p->SkillNumber, 0);
    }
    BossField f(8);
    Boss b = f.spawn(6070, 6);
    // The start value lies above any point of this eight-point path, so the first sample replaces
    // it.
    int jumps = 0, lowest = 100;
    bool wasOff = false;
    float firstBack = -1;
    f.run(14, [&](float) {
        const bool off = !b.m->SkillCheck[1];
        // Counts only the change from on to off, otherwise each frame of a jump would count as
        // another jump.
        if (off && !wasOff) {
            ++jumps;
            if (firstBack < 0) firstBack = b.p->Skill_Time;
            EXPECT_TRUE(b.m->MonsterBackMoveCheck);
        }
        wasOff = off;
        // Tracking starts with the first backward jump; the points passed on the way in would make
        // the minimum meaningless.
        if (firstBack >= 0) lowest = std::min(lowest, b.p->GroundPointCount);
    });
    // The jump is ready at 8 s, but an attack in progress can shift it by up to one cool-down.
    EXPECT_NEAR(firstBack, 8, kCycle);
    EXPECT_GE(jumps, 2);  // from the very end it jumps twice
    EXPECT_LT(lowest, 8);
}

TEST(BossSchedule, TheJumpWatchdogEndsOnlyItsOwnJump) {
    BossField f(8);
    Boss b = f.spawn(6070, 6);
    f.seconds(6);  // at the end of the path, attacking
    // No clip events from here on: only the watchdog, or the test standing in for a clip, ends a jump.
    b.p->ModelAnimator()->setEnabled(false);
    // Steps frames until the condition holds or the limit in seconds runs out, and returns the
    // condition's final state. Given a condition that stays false, it is a plain wait.
    auto until = [&](float limit, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) f.w.frames(1);
        return done();
    };
    auto jumping = [&] { return !b.m->SkillCheck[1]; };
    ASSERT_TRUE(until(6, jumping));
    const float t1 = b.p->Skill_Time;
    f.seconds(0.5f);
    EXPECT_TRUE(jumping());
    // Ends jump 1 about half a second in, while its 2 s watchdog is still pending. That leftover
    // is what must not touch jump 2.
    b.p->Attack_Skill_End_Wolf();  // jump 1 ends as its clip would end it
    EXPECT_FALSE(jumping());
    ASSERT_TRUE(until(0.3f, jumping));  // from the very end the next jump follows at once
    const float t2 = b.p->Skill_Time;
    EXPECT_LT(t2 - t1, 0.7f);
    // At t1 + 2.1 s the first watchdog's time has passed, but jump 2, begun after jump 1 was ended
    // at about half a second, is not yet due.
    until(t1 + 2.1f - b.p->Skill_Time, [] { return false; });
    EXPECT_TRUE(jumping()) << "jump 1's watchdog cut jump 2 short";
    // Brackets jump 2's own limit: still jumping at 1.95 s, ended at 2.05 s.
    until(t2 + 1.95f - b.p->Skill_Time, [] { return false; });
    EXPECT_TRUE(jumping());
    until(t2 + 2.05f - b.p->Skill_Time, [] { return false; });
    EXPECT_FALSE(jumping()) << "jump 2's own watchdog ends it after 2 s";
    EXPECT_EQ(b.p->SkillNumber, 0);
    EXPECT_FALSE(b.m->MonsterBackMoveCheck);
}

TEST(BossSchedule, NoSkillAfterTheStageEndOrForADeadBoss) {
    BossField f(10);
    Boss b = f.spawn(6000);
    // Sets the skill by hand, so that Attack_Skill acts as the clip event of a cast in progress.
    b.p->SkillNumber = 1;
    f.g->StageEndCheck = true;
    b.p->Attack_Skill();
    // Cleared again before the health drops, so that the second call is refused for the dead boss
    // alone.
    f.g->StageEndCheck = false;
    b.m->Hp = 0;
    b.p->Attack_Skill();
    EXPECT_EQ(f.sealedTiles(), 0);
    b.m->Hp = 1;
    b.p->Attack_Skill();
    // The same call now seals three tiles, which shows that the two earlier ones were stopped by
    // their conditions and not by a missing setup.
    EXPECT_EQ(f.sealedTiles(), 3);
}

TEST(BossSchedule, WorldBoss2HoldsItsStompLongerAndBlocksEightSecondsLater) {
    BossField f(30);
    Boss b = f.spawn(10010);
    UseLog log(b);
    float heldFrom = -1, heldFor = -1;
    bool noticeShown = false;
    f.run(22, [&](float) {
        const size_t before = log.skill1.size();
        log.see(b);
        if (log.skill1.size() > before) {
            heldFrom = b.p->Skill_Time;
            noticeShown = b.root->findChild("RangeNotice")->activeSelf();
        }
        // Takes the first frame after the cast in which the action flag is down. The flag must be
        // up in the cast's own frame, or the held time would come out as 0.
        if (heldFrom >= 0 && heldFor < 0 && !b.m->CharacterAttackCheck) heldFor = b.p->Skill_Time - heldFrom;
    });
    ASSERT_EQ(log.skill1.size(), 1u);
    EXPECT_NEAR(log.skill1[0], 10, 2 * kFrame);
    EXPECT_TRUE(noticeShown);
    // 2.857 + 1.5 gives about 4.36 s, longer than an ordinary cast holds the boss.
    EXPECT_NEAR(heldFor, kCycle + 1.5f, 2 * kFrame);
    ASSERT_EQ(log.skill2.size(), 1u);
    // With the stomp at 10 s, the block falls at 18 s.
    EXPECT_NEAR(log.skill2[0] - log.skill1[0], 8, 2 * kFrame);
    EXPECT_TRUE(b.m->BlockAttack);
    EXPECT_FALSE(b.m->SkillCheck[1]);
}
