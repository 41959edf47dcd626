/*
 * Follows a scene change from the fade to black, through the optional loading screen, to the entry
 * into the target scene. SceneFadeMake lists the target in PendingSceneFades, and the load follows
 * after 0.3 s of game time; the entry is gone once the change is done. The loading screen eases
 * its bar towards the progress of the load and allows activation when the bar is full. The
 * LoadingBar tests replace the loader with an operation they drive by hand, and the last test runs
 * a change in the real game by script.
 */
#include <gtest/gtest.h>

#include "core/CoreSceneFixture.h"
#include "core/scenes/LoadingScene.h"
#include "engine/ui/Slider.h"
#include "support/RunGame.h"

namespace {

// Adds a small scene named "Target" as a place to go that has no behaviour of its own to disturb
// the timing.
struct SceneFades : CoreSceneFixture, ::testing::Test {
    SceneFades() {
        w->registerScene("Target", [](engine::World& world, engine::Scene&) { world.createObject("TargetMarker"); });
    }
    // Finds the image as the canvas's first child, and gives null when no fade canvas is there.
    engine::Image* fadeImage() {
        engine::GameObject* o = find("FadeBackImageCanvas/#0");
        return o ? o->getComponent<engine::Image>() : nullptr;
    }
};

TEST_F(SceneFades, DirectLoadFollowsThreeTenthsOfASecondAfterTheFadeToBlack) {
    // The second argument chooses the way: false loads the target directly, true goes through the
    // loading scene.
    S().SceneFadeMake("Target", false);
    engine::Image* image = fadeImage();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->alpha(), 0);
    EXPECT_TRUE(image->raycastTarget) << "the scene being left takes no more touches";
    seconds(0.15);
    EXPECT_GT(image->alpha(), 0.3f);
    EXPECT_LT(image->alpha(), 1.f);
    // 0.15 + 0.13 = 0.28 s is still short of the 0.3 s wait, and the 0.05 s after it lead to 0.33
    // s, just past it. The two checks enclose the moment of the change.
    seconds(0.13);  // 0.28 s
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
    seconds(0.05);
    EXPECT_EQ(w->activeSceneName(), "Target");
    EXPECT_TRUE(S().PendingSceneFades.empty());

    // Entering: from black to clear, never in the way of a touch.
    S().SceneFadeInOutMake(0);
    // Looked up again, because the earlier pointer belongs to the fade of the scene that was left.
    image = fadeImage();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->alpha(), 1);
    EXPECT_FALSE(image->raycastTarget);
    seconds(0.32);
    EXPECT_FLOAT_EQ(image->alpha(), 0);
}

TEST_F(SceneFades, LoadingGoesThroughTheLoadingScene) {
    S().SceneFadeMake("Target", true);
    seconds(0.32);
    EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    EXPECT_EQ(LoadingScene::nextScene, "Target");
    EXPECT_NE(find("Slider_LoadingBar/Text"), nullptr);
    EXPECT_NE(find("NoticeRoot/NoticePopup"), nullptr);
    seconds(1.2);
    EXPECT_EQ(w->activeSceneName(), "Target");
}

TEST_F(SceneFades, APausedWorldIsBroughtToNormalSpeedOtherSpeedsStay) {
    // The wait runs in game time, so at a scale of 0 it would not end; that is why the fade has to
    // restore the speed before it waits.
    w->time().timeScale = 0;
    w->time().fixedDeltaTime = 0;
    S().SceneFadeMake("Target", false);
    EXPECT_FLOAT_EQ(w->time().timeScale, 1);
    EXPECT_FLOAT_EQ(w->time().fixedDeltaTime, 0.02f);
    seconds(0.33);
    EXPECT_EQ(w->activeSceneName(), "Target");

    // A speed other than 0 is kept, so at double speed 0.17 s are enough for the 0.3 s wait.
    w->time().timeScale = 2;
    w->time().fixedDeltaTime = 0.04f;
    S().SceneFadeMake("LoginScene", false);
    EXPECT_FLOAT_EQ(w->time().timeScale, 2);
    EXPECT_FLOAT_EQ(w->time().fixedDeltaTime, 0.04f);
    seconds(0.17);  // 0.34 game seconds
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
}

TEST_F(SceneFades, ASecondCallForThePendingTargetIsIgnoredAnotherTargetGoesAhead) {
    S().SceneFadeMake("Target", true);
    seconds(0.1);
    S().SceneFadeMake("Target", true);
    int canvases = 0;
    // Adds 1 for each root with the canvas's name: the repeated call must not have put a second
    // fade over the first.
    w->forEachRoot([&](engine::GameObject& o) { canvases += o.name() == "FadeBackImageCanvas"; });
    EXPECT_EQ(canvases, 1);
    S().SceneFadeMake("LoginScene", false);
    EXPECT_EQ(S().PendingSceneFades, (std::vector<std::string>{"Target", "LoginScene"}));
    // 0.1 + 0.22 = 0.32 s after the first call, but just 0.22 s after the one for LoginScene, so
    // the first change alone has happened.
    seconds(0.22);  // the first wait ends: one trip to the loading screen
    EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    // The second wait is now 0.32 s old as well. It loads LoginScene directly, while the loading
    // screen is still on its way to Target.
    seconds(0.1);  // the second, asked 0.1 s later, ends too
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
    EXPECT_TRUE(S().PendingSceneFades.empty());
}

// The loading screen over a loader the test drives.
struct LoadingBar : SceneFades {
    std::shared_ptr<engine::AsyncLoad> op = std::make_shared<engine::AsyncLoad>();
    LoadingBar() {
        // The hook hands out the operation the test holds, so progress moves when a test sets it
        // and activation can be read back from the same object.
        LoadingScene::StartLoad = [this](engine::World&, const std::string& scene) {
            op->scene = scene;
            return op;
        };
        LoadingScene::LoadScene(*w, "Target");
        w.frames(3);  // the scene loads, starts and waits its frame; the load begins
        EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    }
    // StartLoad is static and its function captures this fixture, so it has to be cleared before
    // the fixture is gone, or a later load would call into a destroyed object.
    ~LoadingBar() override { LoadingScene::StartLoad = nullptr; }
    float bar() { return find("Slider_LoadingBar")->getComponent<engine::Slider>()->value(); }
    LoadingScene& controller() { return *w->findObjectOfType<LoadingScene>(); }
    // Runs frames until activation is allowed (at most `limit`); returns the frames it took and
    // the largest step of the bar on the way.
    std::pair<int, float> runUntilActivation(int limit) {
        float last = bar(), largest = 0;
        for (int i = 1; i <= limit; ++i) {
            w.frames(1);
            EXPECT_GE(bar(), last) << "the bar never goes back";
            largest = std::max(largest, bar() - last);
            last = bar();
            if (op->allowSceneActivation) return {i, largest};
        }
        // -1 marks a limit reached without activation, which is why the callers test for a count
        // above 0.
        return {-1, largest};
    }
};

TEST_F(LoadingBar, ALoadReadyAtOnceStillEasesTheBarToFullBeforeActivation) {
    // 0.9 stands for a load that is ready and waits for permission to activate. The bar must still
    // go on to 1 before that permission comes.
    op->progress = 0.9f;
    EXPECT_FALSE(op->allowSceneActivation);
    auto [frames, largest] = runUntilActivation(70);
    ASSERT_GT(frames, 0) << "activation within about a second";
    // At 60 frames a second, 61 frames are about one second and 18 about 0.3 s.
    EXPECT_LE(frames, 61);
    EXPECT_GT(frames, 18) << "the bar takes its time";
    EXPECT_LT(largest, 0.1f) << "no jump";
    EXPECT_FLOAT_EQ(bar(), 1);
    EXPECT_EQ(find("Slider_LoadingBar/Text")->getComponent<engine::Text>()->text(), "Loading...100%");
}

TEST_F(LoadingBar, TheBarCatchesUpWithPartialProgressAndEasesInAgainFromRest) {
    op->progress = 0.5f;
    int caught = -1;
    // Stops at the first frame in which the bar has reached 0.5; the check inside makes sure it
    // does not run ahead of the load on the way.
    for (int i = 1; i <= 61 && caught < 0; ++i) {
        w.frames(1);
        EXPECT_LE(bar(), 0.5f);
        if (bar() >= 0.5f) caught = i;
    }
    ASSERT_GT(caught, 0) << "caught up within a second";
    EXPECT_FLOAT_EQ(controller().LoadTimer, 0) << "the ease restarts";
    // Five more frames with no new progress must neither move the bar nor let the scene activate.
    w.frames(5);
    EXPECT_FALSE(op->allowSceneActivation);
    EXPECT_FLOAT_EQ(bar(), 0.5f);

    op->progress = 0.9f;
    w.frames(1);
    // With the ease timer back at 0, the first frame covers at most a sixtieth of the remaining
    // 0.5, about 0.0083. A timer that had kept running would make the bar jump here.
    EXPECT_LE(bar() - 0.5f, 0.5f / 60 + 1e-6f) << "a fresh rise starts slowly";
    auto [frames, largest] = runUntilActivation(62);
    EXPECT_GT(frames, 0);
    EXPECT_LT(largest, 0.1f);
}

TEST(LoadingText, PercentIsRoundedHalfToEven) {
    EXPECT_EQ(LoadingScene::ProgressText(0), "Loading...0%");
    // 12.5 and 37.5 are exact ties: the first goes down to 12, the second up to 38.
    EXPECT_EQ(LoadingScene::ProgressText(0.125f), "Loading...12%");
    EXPECT_EQ(LoadingScene::ProgressText(0.375f), "Loading...38%");
    EXPECT_EQ(LoadingScene::ProgressText(1), "Loading...100%");
}

TEST(SceneFadeDriver, ABattleFadesThroughTheLoadingScreenIntoANewBattle) {
    // The trailing 1 sends the fade through the loading screen: its bar is up after 0.35 s, and
    // 1.2 s later the wave text of the new battle is there.
    EXPECT_EQ(testing_support::runGameScript("battle normal 1 1\n"
                                             "frames 2\n"
                                             "fade GameScene 1\n"
                                             "seconds 0.35\n"
                                             "expect Slider_LoadingBar active == true\n"
                                             "seconds 1.2\n"
                                             "expect WaveNumberText active == true\n"),
              0);
    // An unknown scene fails the run, as does a loading flag of 2 in the next line, although that
    // scene exists.
    EXPECT_EQ(testing_support::runGameScript("scene LoginScene\nfade NoSuchScene\n", true), 1);
    EXPECT_EQ(testing_support::runGameScript("scene LoginScene\nfade LoginScene 2\n", true), 1);
}

}  // namespace
