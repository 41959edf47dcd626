/*
 * Drives the loaded lobby against a test server: row updates, the back key, logging out, the full
 * save and the damage test. A test sets shared state or makes the next server call fail, then
 * calls a method or clicks a button and steps frames, because row updates and scene changes finish
 * later. Results are read from the shared state, the save file and the server's row and logs.
 */
#include "core/scenes/LoadingScene.h"
#include "engine/ui/Button.h"
#include "lobby/LobbyFixture.h"
#include "lobby/shell/MainScene.h"

namespace {

using json = nlohmann::json;

struct MainSceneTest : lobby_test::LobbyBase {
    // A signed-in player with a row, in the lobby, its tutorial counter as it starts.
    MainScene& lobby() {
        open(true);
        signUp("lobby-player");
        insertRow({});
        w->loadScene("MainScene");
        w.frames(2);
        return *w->findObjectOfType<MainScene>();
    }
};

TEST_F(MainSceneTest, ARowUpdateThatFailsRaisesTheChangeCounterQuietly) {
    MainScene& main = lobby();
    S().PlayTimeNumber = 7;
    // Has to come after lobby(): signing up and inserting the row are server calls too and would
    // use up the failure.
    service().failNextCalls(1);
    main.ServerDataSave(json{{"Gold", 100}}, "HeroUpgradeSave", true);
    // The overlay is up as soon as the update is asked for and comes down with the answer, failed
    // or not.
    EXPECT_TRUE(overlayShown());
    frames(2);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(S().PlayTimeNumber, 8);
    EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().PlayTimeNumber_Key, 0), 8);
    EXPECT_EQ(notice(), -1) << "no message";
    // A log was asked for, but a failed write leaves none.
    EXPECT_EQ(logs("HeroUpgradeSave"), 0);
}

TEST_F(MainSceneTest, ARowUpdateWritesItsColumnsAndLogsOnlyWhenAsked) {
    MainScene& main = lobby();
    main.ServerDataSave(json{{"Gold", 100}}, "OptionSave", false);
    frames(3);
    EXPECT_EQ(row()["Gold"], 100);
    EXPECT_FALSE(overlayShown());
    main.ServerDataSave(json{{"Gem", 5}}, "PostSave", true);
    frames(3);
    EXPECT_EQ(row()["Gem"], 5);
    EXPECT_EQ(logs("OptionSave"), 0);
    EXPECT_EQ(logs("PostSave"), 1);
    EXPECT_EQ(S().PlayTimeNumber, 0);
}

TEST_F(MainSceneTest, TheBackKeyClosesTheRewardViewThenTheNoticeAndWaitsForTheTutorial) {
    MainScene& main = lobby();
    engine::GameObject* panel = w->findPath("RewardRoot/Panel2");
    // Opens both layers at once, so a press shows which one the back key takes first.
    auto openBoth = [&] {
        panel->setActive(true);
        S().BackButton_RewardGet = true;
        NoticePopup_Script::Find(*w)->NoticePopup(데이터저장완료);
    };
    S().TutorialCount = 2;
    openBoth();
    main.BackButtonTouch();
    EXPECT_TRUE(panel->activeSelf()) << "the tutorial is not done";
    EXPECT_EQ(notice(), 데이터저장완료);

    S().TutorialCount = 3;
    main.BackButtonTouch();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(S().BackButton_RewardGet);
    EXPECT_EQ(notice(), 데이터저장완료) << "one press, one closer";
    main.BackButtonTouch();
    EXPECT_EQ(notice(), -1);
    EXPECT_FALSE(S().BackButton_Popup);
}

TEST_F(MainSceneTest, LoggingOutReturnsToTheSignInPanel) {
    lobby();
    w->findPath("SettingRoot/Panel/AccountSetting/LogOutButton")->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(S().LoginStateNumber, eLoginNone);
    // The default of -1 tells a missing key from a stored eLoginNone, which is 0.
    EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().LoginStateNumber_Key, -1), 0);
    EXPECT_FALSE(client().isSignedIn());
    // The login scene comes after some frames of loading; the loop stops as soon as it is active.
    for (int i = 0; i < 300 && w->activeSceneName() != "LoginScene"; ++i) frames(1);
    frames(2);
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
    EXPECT_TRUE(shown("LoginRoot/LoginPanel"));
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainSceneTest, TheSaveButtonWritesTheWholeRowAndSaysSo) {
    lobby();
    S().GoldNumber = 321;
    w->findPath("SettingRoot/Panel/AccountSetting/SaveButton")->getComponent<engine::Button>()->onClick.invoke();
    // Read with no frame in between: this save is finished when the click returns, unlike
    // ServerDataSave.
    EXPECT_EQ(row()["Gold"], 321);
    EXPECT_EQ(notice(), 데이터저장완료);
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainSceneTest, TheDamageTestClearsTheOtherStageKindsFirst) {
    MainScene& main = lobby();
    // The return to the lobby picks its page by these flags, so one left over would open the wrong
    // page after the battle.
    S().WorldBossStageCheck = S().SpecialStageCheck = S().BasicStageCheck = true;
    main.DamageCheckMapButtonTouch();
    EXPECT_TRUE(S().DamageCheckStageCheck);
    EXPECT_FALSE(S().WorldBossStageCheck || S().SpecialStageCheck || S().BasicStageCheck);
    // Leaves time for the change of scene; LoadingScene::nextScene then names the scene to be
    // opened.
    frames(30);
    EXPECT_EQ(LoadingScene::nextScene, "GameScene");
}

}  // namespace
