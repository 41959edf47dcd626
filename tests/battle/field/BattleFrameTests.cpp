/*
 * Checks the frame around a battle: its start order, its two clocks, the pause and back-key rules,
 * the return from the background and the opening values of the stage kinds. Each test enters a
 * battle through BattleFixture, which sets the stage kind on the shared manager before the scene
 * loads, then acts on the scene and runs frames. Button methods and the back key change the
 * scene's flags, and the checks compare those flags with the panels and the world's time scale.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

TEST(BattleFrame, StartsInTheFixedOrderAndOnlyTheTowerSkipsTheArtifacts) {
    BattleFixture f;
    const std::vector<std::string> full = {"StageDataMake", "ObjectPoolInputInfo", "GroundPointMake", "UIMake",
                                           "MonsterInit",   "CastleMake",          "ArtifactMake",    "StageMake",
                                           "HeroDamageViewMake", "TutorialMake"};
    GameScene* normal = f.enterNormal();
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->StartOrder, full);

    GameScene* tower = f.enter([](Singleton& s) { s.SpecialStageCheck = true; });
    // Index 6 is ArtifactMake, so the tower must run the other nine steps in unchanged order.
    std::vector<std::string> noArtifacts = full;
    noArtifacts.erase(noArtifacts.begin() + 6);
    EXPECT_EQ(tower->StartOrder, noArtifacts);
}

TEST(BattleFrame, PlayTimeCountsRealSecondsAndWaveTimeGameSeconds) {
    BattleFixture f;
    // The speed is chosen before the battle is entered, because the scene takes it over while it
    // starts.
    f.S().GameSpeed = 2;
    GameScene* g = f.enterNormal();
    EXPECT_FLOAT_EQ(f.w->time().timeScale, 2);
    // The fixed step grows with the speed, 0.02 times 2, so there are as many physics steps per
    // real second as at x1.
    EXPECT_FLOAT_EQ(f.w->time().fixedDeltaTime, 0.04f);
    float play0 = g->PlayTime, wave0 = g->WavePlayTime;
    // 3600 frames are 60 real seconds. At speed 2 the play time gains 60 and the wave time gains
    // 120.
    f.w.frames(60 * 60);
    EXPECT_NEAR(g->PlayTime - play0, 60, 0.01);
    EXPECT_NEAR(g->WavePlayTime - wave0, 120, 0.02);

    g->GameStopButtonTouch();  // paused: both stand still
    float frozen = g->PlayTime;
    f.w.frames(60);
    EXPECT_FLOAT_EQ(g->PlayTime, frozen);
}

TEST(BattleFrame, TheBackKeyFollowsItsRulesInOrder) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    GameObject* detail = f.find("DetailViewRoot/HeroDetailBack");
    GameObject* pausePanel = f.find("PauseRoot/PauseMenu");
    ASSERT_TRUE(detail && pausePanel);

    // Most cases also switch on something a later rule would handle, which proves the order and
    // not just each rule. With the pause panel, the detail and the damage panel all open, one key
    // press closes the pause panel and leaves the other two as they are.
    struct Case {
        const char* what;
        int tutorial;
        bool stageOver, paused, detailOpen, damageOut;
        bool expectPaused, expectDetail, expectDamage;
    } cases[] = {
        {"during the first tutorial", 2, false, false, false, false, false, false, false},
        {"after the stage is over", 3, true, true, true, false, true, true, false},
        {"with the pause panel open", 3, false, true, true, true, false, true, true},
        {"with the detail open", 3, false, false, true, true, false, false, true},
        {"with the damage panel out", 3, false, false, false, true, false, false, false},
        {"otherwise", 3, false, false, false, false, true, false, false},
    };
    // All cases share one battle, so each must set every piece of state itself; a value left out
    // would leak in from the case before.
    for (const Case& c : cases) {
        f.S().TutorialCount = c.tutorial;
        g->StageEndCheck = c.stageOver;
        // Pausing goes through the button methods and not through PauseCheck, so that the flag and
        // the panel start each case in agreement.
        if (c.paused) g->GameStopButtonTouch();
        else g->PauseCloseButtonTouch();
        detail->setActive(c.detailOpen);
        g->HeroDamageViewCheck = c.damageOut;

        f.w->input().backKey();
        f.w.frames(1);
        EXPECT_EQ(g->PauseCheck, c.expectPaused) << c.what;
        EXPECT_EQ(pausePanel->activeSelf(), c.expectPaused) << c.what;
        EXPECT_EQ(detail->activeSelf(), c.expectDetail) << c.what;
        EXPECT_EQ(g->HeroDamageViewCheck, c.expectDamage) << c.what;
    }
}

TEST(BattleFrame, AResumedBattleComesBackPausedAndAWorldBossLeftTooLongEnds) {
    // The limit is inclusive: 299.9 seconds away keeps the world boss battle and 300 ends it. A
    // negative time away ends it too, so setting the clock back gains nothing.
    struct Case {
        const char* what;
        bool worldBoss;
        double away;
        bool expectEnded;
    } cases[] = {
        {"world boss back after 299.9 s", true, 299.9, false},
        {"world boss back after 300 s", true, 300.0, true},
        {"world boss with the clock moved back", true, -5, true},
        {"normal stage after an hour", false, 3600, false},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        GameScene* g = c.worldBoss ? f.enter([](Singleton& s) { s.WorldBossStageCheck = true; }) : f.enterNormal();
        double now = 1'800'000'000.0;
        // The scene reads the test's own clock, by reference, so adding to now between pause and
        // resume is seen as time spent away.
        g->WallClock = [&now] { return now; };
        f.w->sendApplicationPause(true);
        now += c.away;
        f.w->sendApplicationPause(false);
        // The battle comes back paused in every case, even when it has ended; the end shows in
        // StageEndCheck and the notice popup.
        EXPECT_TRUE(g->PauseCheck) << c.what;
        EXPECT_FLOAT_EQ(f.w->time().timeScale, 0) << c.what;
        EXPECT_EQ(g->StageEndCheck, c.expectEnded) << c.what;
        EXPECT_EQ(f.find("NoticeRoot/NoticePopup")->activeSelf(), c.expectEnded) << c.what;
    }

    BattleFixture f;
    GameScene* g = f.enterNormal();
    f.w->sendApplicationPause(false);  // a resume without a pause in this scene
    EXPECT_FALSE(g->PauseCheck);
}

TEST(BattlePanels, StartValuesAndSpeedsByStageKind) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.DamageCheckStageCheck = true; });
    EXPECT_EQ(g->GoldPoint, 100000);
    EXPECT_FLOAT_EQ(g->WaveStartTime, 1000);
    // Each enter loads the scene again, so g is taken anew from its result.
    g = f.enter([](Singleton& s) { s.WorldBossStageCheck = true; });
    EXPECT_EQ(g->GoldPoint, 4000);
    EXPECT_FLOAT_EQ(g->WaveStartTimeC, 300);
    EXPECT_FLOAT_EQ(g->WaveStartTimeShort, 5);
    g = f.enter([](Singleton& s) { s.SpecialStageCheck = true; });
    EXPECT_EQ(g->GoldPoint, 300);
    EXPECT_FLOAT_EQ(g->WaveStartTimeShort, 30);

    // A battle after choosing x4 opens at x4; the cycling button then goes back to x1.
    f.S().GameSpeed = 4;
    g = f.enterNormal();
    EXPECT_EQ(g->GoldPoint, 500);
    EXPECT_EQ(f.find("GoldPointNumberText")->getComponent<engine::Text>()->text(), "500");
    GameObject* cycle = f.find("GameSpeedButtonN");
    EXPECT_TRUE(cycle->findChild("SpeedImage4")->activeSelf());
    EXPECT_FALSE(cycle->findChild("SpeedImage1")->activeSelf());
    EXPECT_EQ(cycle->findChild("SpeedText")->getComponent<engine::Text>()->text(), "x4");
    // One press wraps from x4, the last speed, to x1, and the next goes to x1.5.
    cycle->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_FLOAT_EQ(g->GameSpeed, 1);
    EXPECT_FLOAT_EQ(f.w->time().timeScale, 1);
    cycle->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_EQ(cycle->findChild("SpeedText")->getComponent<engine::Text>()->text(), "x1.5");
    // The press also writes the speed to the manager, which is where the next battle takes its
    // opening speed from.
    EXPECT_FLOAT_EQ(f.S().GameSpeed, 1.5f);
}
