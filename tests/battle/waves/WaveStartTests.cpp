// The countdown between waves, the wave start and its banners.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/field/BattleFixture.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {


// Returns -1 when the object or its graphic is missing. That lies outside the range of an alpha,
// so a wrong path cannot pass for a faded-out banner.
float AlphaAt(BattleFixture& f, const std::string& path) {
    GameObject* o = f.find(path);
    auto* g = o ? o->getComponent<engine::Graphic>() : nullptr;
    return g ? g->alpha() : -1;
}

// The fixture runs 60 frames per second, and adding 0.5 rounds to the nearest frame instead of
// cutting off: 10.5 seconds are 630 frames.
void RealSeconds(BattleFixture& f, double s) { f.w.frames(static_cast<int>(s * 60 + 0.5)); }

}  // namespace

TEST(WaveCountdown, RunsOnRealSecondsWhateverTheSpeedAndStartsTheFirstWave) {
    BattleFixture f;
    // A value of 3 means the battle tutorial no longer holds the countdown back; with 2 it would
    // stand still.
    f.S().TutorialCount = 3;
    // At four times the speed a countdown on game time would use up its 30 seconds in 7.5 real
    // ones, so the checks below would fail.
    f.S().GameSpeed = 4;
    GameScene* g = f.enterNormal();
    ASSERT_FLOAT_EQ(f.w->time().timeScale, 4);
    GameObject* hint = f.find("WaveStartTouchImage/TouchImage");
    ASSERT_NE(hint, nullptr);

    // The extra half second puts the later checks between two ticks, where a frame more or less
    // cannot change the number: 30 - 10 = 20.
    RealSeconds(f, 10.5);
    EXPECT_FLOAT_EQ(g->WaveStartTime, 20);
    EXPECT_EQ(f.text("WaveTimeText"), "20");
    EXPECT_FALSE(hint->activeSelf());
    RealSeconds(f, 10);
    EXPECT_FLOAT_EQ(g->WaveStartTime, 10);
    EXPECT_TRUE(hint->activeSelf());  // shown from the tick that reaches 10, before the first wave only
    EXPECT_EQ(g->WaveNumber, 0);

    // At 30.5 seconds in total the countdown has run out and has started the wave without a press.
    RealSeconds(f, 10);
    EXPECT_EQ(g->WaveNumber, 1);
    EXPECT_TRUE(g->StageStartCheck);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(f.find("WaveStartButton")->activeSelf());
    EXPECT_FLOAT_EQ(g->WaveStartTime, 5);  // the countdown after this wave's clear
    EXPECT_EQ(f.text("WaveNumberText"), "WAVE 1/" + std::to_string(g->WaveNumberAll));

    RealSeconds(f, 10);  // frozen while the wave runs
    EXPECT_FLOAT_EQ(g->WaveStartTime, 5);
}

TEST(WaveCountdown, StandsStillWhileAnyHoldIsOn) {
    // One flag per case, so a failure names the hold that was ignored. The lambdas capture nothing
    // and therefore fit a plain function pointer.
    struct Case {
        const char* what;
        void (*hold)(GameScene&, Singleton&);
    } cases[] = {
        {"paused", [](GameScene& g, Singleton&) { g.PauseCheck = true; }},
        {"wave running", [](GameScene& g, Singleton&) { g.StageStartCheck = true; }},
        {"castle fallen", [](GameScene& g, Singleton&) { g.GameOverCheck = true; }},
        {"stage over", [](GameScene& g, Singleton&) { g.StageEndCheck = true; }},
        {"artifact pick open", [](GameScene& g, Singleton&) { g.ArtifactSelectTimeCheck = true; }},
        {"battle tutorial", [](GameScene&, Singleton& s) { s.TutorialCount = 2; }},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        // The tutorial hold is lifted first, so that the hold set below is the one under test. The
        // last case sets it again.
        f.S().TutorialCount = 3;
        GameScene* g = f.enterNormal();
        c.hold(*g, f.S());
        RealSeconds(f, 5);
        // Five seconds would have brought the countdown to 25, so 30 means that no tick got
        // through.
        EXPECT_FLOAT_EQ(g->WaveStartTime, 30) << c.what;
    }
}

TEST(WaveStart, APressStartsTheNextWaveAndResetsItsClock) {
    BattleFixture f;
    GameScene* g = f.enterNormal();  // tutorial still on: the countdown waits, the button works
    // Leftover values that a start has to replace: the play time goes back to 0 and the countdown
    // to the 5 seconds used between waves.
    g->WavePlayTime = 50;
    g->WaveStartTime = 12;
    g->WaveStartButtonTouch();
    EXPECT_EQ(g->WaveNumber, 1);
    EXPECT_FLOAT_EQ(g->WavePlayTime, 0);
    EXPECT_TRUE(g->StageFCheck);
    EXPECT_TRUE(g->StageStartCheck);
    EXPECT_FALSE(g->MonsterEndCheck);
    EXPECT_FLOAT_EQ(g->WaveStartTime, 5);
    EXPECT_EQ(f.text("WaveTimeText"), "5");
    EXPECT_FALSE(f.find("WaveStartButton")->activeSelf());
    EXPECT_GT(g->MonsterAllNum, 0);
    // The counter shows the whole wave from the start, before its monsters have spawned.
    EXPECT_EQ(f.text("RemainMonsterNumText"), std::to_string(g->MonsterAllNum));

    // The second wave, as after a clear.
    g->StageStartCheck = false;
    g->WavePlayTime = 33;
    g->WaveStartButtonTouch();
    EXPECT_EQ(g->WaveNumber, 2);
    EXPECT_FLOAT_EQ(g->WavePlayTime, 0);
    EXPECT_EQ(f.text("WaveNumberText"), "WAVE 2/" + std::to_string(g->WaveNumberAll));
}

TEST(WaveStart, APressAfterTheBattleIsDecidedChangesNothing) {
    for (bool castleFell : {true, false}) {
        BattleFixture f;
        GameScene* g = f.enterNormal();
        (castleFell ? g->GameOverCheck : g->StageEndCheck) = true;
        // A value a successful start would reset to 0, so finding 7 afterwards shows that the
        // press was dropped before it touched anything. The button stays visible for the same
        // reason, as a start hides it.
        g->WavePlayTime = 7;
        g->WaveStartButtonTouch();
        EXPECT_EQ(g->WaveNumber, 0);
        EXPECT_FALSE(g->StageFCheck);
        EXPECT_FLOAT_EQ(g->WavePlayTime, 7);
        EXPECT_TRUE(f.find("WaveStartButton")->activeSelf());
    }
}

TEST(WaveStart, ANormalStageWithoutWavesNeverStartsOneSoItCannotBeWonForFree) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    // Leaves the stage with zero waves. If a press went through, the wave count would already be
    // past the end and the stage could count as cleared.
    g->StageDataCode({}, 0);  // a row the table does not have
    ASSERT_EQ(g->WaveNumberAll, 0);
    g->WaveStartButtonTouch();
    // Two seconds give the per-frame checks time to end the stage, if they were going to.
    f.w.frames(120);
    EXPECT_EQ(g->WaveNumber, 0);
    EXPECT_FALSE(g->StageFCheck);
    EXPECT_FALSE(g->StageEndCheck);
}

TEST(WaveBanner, LastWaveReadsFinalWaveAndBossStagesAddTheBossBanner) {
    // The boss banner needs both the last wave and a stage that has it: 15, 30 or the tower. Stage
    // 14 and the earlier wave of stage 15 each lack one of the two, and the world boss gets no
    // banner even on its last wave.
    struct Case {
        const char* what;
        std::function<void(Singleton&)> kind;
        bool last;
        bool boss;
    } cases[] = {
        {"stage 15, last wave", [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 1, s.StageSelect = 15; }, true, true},
        {"stage 30, last wave", [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 3, s.StageSelect = 30; }, true, true},
        {"stage 14, last wave", [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 1, s.StageSelect = 14; }, true, false},
        {"stage 15, earlier wave", [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 1, s.StageSelect = 15; }, false, false},
        {"world boss", [](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Lv = 1; }, true, false},
        {"tower, last wave", [](Singleton& s) { s.SpecialStageCheck = true, s.M_TowerStageCount = 3; }, true, true},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        GameScene* g = f.enter(c.kind);
        g->StageFCheck = true;
        // StageRoundMake steps WaveNumber forward itself, so the last wave is reached from one
        // below the total and the wave before it from two below.
        g->WaveNumber = g->WaveNumberAll - (c.last ? 1 : 2);
        g->StageRoundMake();
        // Built after the call, because it needs the wave number already stepped forward.
        const std::string expected =
            c.last ? "FINAL WAVE" : "WAVE " + std::to_string(g->WaveNumber) + "/" + std::to_string(g->WaveNumberAll);
        EXPECT_EQ(f.text("RoundViewBack/#0"), expected) << c.what;
        RealSeconds(f, 0.5);  // every part of both banners is fully in by now
        EXPECT_NEAR(AlphaAt(f, "RoundViewBack"), 0.5f, 1e-4) << c.what;
        EXPECT_NEAR(AlphaAt(f, "RoundViewBack/#0"), 1, 1e-4) << c.what;
        // The boss banner has three parts. Without a boss they must exist with alpha 0, since a
        // missing part would read -1 and fail.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(AlphaAt(f, "RoundViewBack/#1/#" + std::to_string(i)), c.boss ? 1 : 0, 1e-4) << c.what << " " << i;
        // By 2.5 seconds in total both banners have to be faded out again.
        RealSeconds(f, 2);
        EXPECT_NEAR(AlphaAt(f, "RoundViewBack"), 0, 1e-4) << c.what;
        EXPECT_NEAR(AlphaAt(f, "RoundViewBack/#1/#0"), 0, 1e-4) << c.what;
    }
}

TEST(WaveStart, TheButtonPointsAlongTheFirstStepOfThePath) {
    struct Case {
        const char* what;
        engine::Vector3 step;
        float degrees;  // 45: left as it was
    } cases[] = {
        {"right", {0.6f, 0, 0}, 90},
        {"left", {-0.6f, 0, 0}, -90},
        {"up the field", {0, 0, 0.6f}, 180},
        {"down the field", {0, 0, -0.6f}, 0},
        {"too short to tell", {0.15f, 0, -0.15f}, 45},
    };
    BattleFixture f;
    GameScene* g = f.enterNormal();
    GameObject* arrow = f.find("WaveStartButton/WaveImageBack");
    ASSERT_NE(arrow, nullptr);
    for (const Case& c : cases) {
        // Put back to 45 degrees for each case. None of the four directions gives that angle, so a
        // result left over from the previous case cannot pass, and the short step must leave it as
        // it is.
        arrow->setLocalEulerAngles({0, 0, 45});
        g->MonsterMoveLinePoint[0] = {0, 0.05f, 0};
        g->MonsterMoveLinePoint[1] = g->MonsterMoveLinePoint[0] + c.step;
        g->WaveStartButtonPosSetting();
        const engine::Quaternion expected = engine::Quaternion::euler(0, 0, c.degrees);
        const engine::Quaternion actual = arrow->localRotation();
        // The dot product of two unit quaternions is 1 or -1 when they stand for the same
        // rotation, so the absolute value accepts both signs. Comparing angles would trip over -90
        // against 270.
        EXPECT_NEAR(std::fabs(expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w), 1, 1e-4)
            << c.what;
    }
}

TEST(WaveStart, TheWorldBossShortcutsMakeOneBossWave) {
    // The two shortcuts stand for level 1 of each world boss type, hence monsters 10000 and 10010.
    struct Case {
        void (GameScene::*op)();
        int boss;
    };
    for (Case c : {Case{&GameScene::Stage_WorldBoss_0_1, 10000}, Case{&GameScene::Stage_WorldBoss_1_1, 10010}}) {
        SCOPED_TRACE(c.boss);
        BattleFixture f;
        GameScene* g = f.enterNormal();
        // Before any wave: only the length changes.
        (g->*c.op)();
        EXPECT_EQ(g->WaveNumberAll, 1);
        EXPECT_EQ(g->WaveNumber, 0);
        EXPECT_TRUE(g->StagePlan.empty());

        // Once waves have begun, the next wave is the boss alone, and it is the last.
        g->StageFCheck = true;
        (g->*c.op)();
        // With StageFCheck set, the same call also steps the wave number and builds the plan. The
        // total is 1, so this first wave is announced as the final one.
        EXPECT_EQ(g->WaveNumber, 1);
        ASSERT_EQ(g->StagePlan.size(), 1u);
        EXPECT_EQ(g->StageCount, 0);
        EXPECT_FLOAT_EQ(g->StagePlan[0].DelayTime, 1);
        EXPECT_EQ(g->StagePlan[0].SelectNum, c.boss);
        EXPECT_EQ(g->StagePlan[0].Count, 1);
        EXPECT_EQ(f.text("RoundViewBack/#0"), "FINAL WAVE");

        // A later wave gets no boss of its own.
        (g->*c.op)();
        EXPECT_EQ(g->WaveNumber, 2);
        // The boss entry of the previous wave has to be gone; if it stayed in the plan, the boss
        // would spawn a second time.
        EXPECT_TRUE(g->StagePlan.empty());
    }
}
