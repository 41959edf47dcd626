// The lobby's frame: the start order, the return after a battle, the resume, the back key's
// table, the other-device handler and the shared counters.

#include <chrono>
#include <thread>

#include "core/login/LoginFixture.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Service.h"

namespace {

using json = nlohmann::json;

// Records every named step of the start, the return, the resume and the back key.
class RecordingMainScene : public MainScene {
public:
    // Names in call order. An entry is added before its work runs, so a step started inside
    // another one stands after it. Tests clear the list to look at one action alone.
    std::vector<std::string> steps;
    // The base call has to stay: it receives the work itself, so the scene still does what it
    // records. Without it the lobby would be a list of names with no menus behind them.
    void Step(std::string_view name, const std::function<void()>& fn) override {
        steps.emplace_back(name);
        MainScene::Step(name, fn);
    }
};

struct LobbyFrameTest : login_test::LoginFixture {
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
        // The same objects as the lobby, but with the recording subclass as the scene's component.
        // lobby() finds it by that exact type, so the stock "MainScene" would not do there.
        w->registerScene("RecordedLobby", [](engine::World& world, engine::Scene&) {
            MainSceneObjectsMake(world);
            world.createObject("MainScene")->addComponent<RecordingMainScene>();
        });
    }
    // Builds the state a start reads, then loads the scene and runs two frames so that the start
    // has happened on return. beforeStart runs last before the load, so it can override what is
    // set here, the tutorial counter included. The reference belongs to the loaded scene: do not
    // use it after another load or a restart().
    RecordingMainScene& lobby(const std::function<void()>& beforeStart = {}) {
        open(true);
        signUp("lobby-player");
        insertRow({});
        // At 3 the back key is free to act; at 2 it does nothing, as the back key test shows.
        S().TutorialCount = 3;
        if (beforeStart) beforeStart();
        w->loadScene("RecordedLobby");
        w.frames(2);
        return *w->findObjectOfType<RecordingMainScene>();
    }
    // Keeps the order and the repeats of the first list; the order of the second has no effect. A
    // test can so check the sequence of a few steps without naming the rest of the start.
    static std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& keep) {
        std::vector<std::string> out;
        for (const auto& s : all)
            if (std::find(keep.begin(), keep.end(), s) != keep.end()) out.push_back(s);
        return out;
    }
};

// The whole list is compared, so a missing, extra, repeated or moved step fails. A new menu in the
// start needs its name added here at its place.
TEST_F(LobbyFrameTest, TheStartBuildsEveryMenuInItsOrderThenTheCountersAndTheHandler) {
    RecordingMainScene& main = lobby();
    const std::vector<std::string> expected = {
        "StageMenuMake", "InfiniteTowerMake", "HeroSelectMenuMake", "HeroUpgradeMake", "ArtifactMake", "ShopMake",
        "TimeRewardMake", "SearchMake", "TokenBoxMake", "QuestMake", "WorldBossMake", "MailMake", "AttendanceMake",
        "RankingStageMake", "BattlePassMake", "SettingMake", "AllItemReset", "StaminaPlusMake", "DailyQuestCheckCode",
        "TutorialMake", "ServerErrorHandlerMake"};
    EXPECT_EQ(main.steps, expected) << "a home start opens no page";
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    EXPECT_EQ(S().TitleStageSelect, 1);
    EXPECT_FALSE(main.PlayButtonCheck);
    EXPECT_TRUE(shown("HeroRoot/#0"));
}

TEST_F(LobbyFrameTest, AReturnFromANormalStageReopensItsTitleAndScrollKeepingTheFlags) {
    // These values must be in place before the load, because the start itself decides which page
    // to reopen.
    RecordingMainScene& main = lobby([this] {
        S().StageToMainCheck = true;
        S().BasicStageCheck = true;
        S().TitleStageSelect = 3;
        S().StageScrollViewValue = 0.7f;
    });
    // The return flag is used up by this start, while the flag for the kind of stage outlives it.
    EXPECT_FALSE(S().StageToMainCheck);
    EXPECT_TRUE(S().BasicStageCheck) << "the next start clears the kind flags";
    EXPECT_EQ(S().TitleStageSelect, 3);
    EXPECT_EQ(S().BackButtonState, eMain_StagePage);
    EXPECT_TRUE(shown("StageBackRoot/#0"));
    // Titles count from one and the children from zero: title 3 is child #2, and child #0, title
    // 1, must be hidden.
    EXPECT_TRUE(shown("StageScrollView/#0/#2"));
    EXPECT_FALSE(shown("StageScrollView/#0/#0"));
    EXPECT_TRUE(shown("StagePrevNextRoot/#0") && shown("StagePrevNextRoot/#1"));
    auto* bar = w->findPath("StageScrollView/Scrollbar Vertical")->getComponent<engine::Scrollbar>();
    w.frames(6);  // 0.1 s: past the page's own reset at 0.05 s
    EXPECT_NEAR(bar->value(), 0.7f, 1e-5) << "the restore comes after the reset and wins";
    EXPECT_NE(std::find(main.steps.begin(), main.steps.end(), "NormalStageButtonTouch"), main.steps.end());
}

TEST_F(LobbyFrameTest, AReturnFromOtherKindsRoutesByTheirFlagsAtTitleOne) {
    struct Case {
        bool tower, boss;
        std::vector<std::string> opened;
    };
    // The first row sets both flags and expects just the tower's steps, so the tower is asked
    // before the world boss. The last row has neither flag and opens nothing.
    const Case cases[] = {{true, true, {"InfiniteTowerButtonTouchCode", "StaminaTimeCode"}},
                          {false, true, {"WordBossStageButtonTouch"}},
                          {false, false, {}}};
    for (const Case& c : cases) {
        RecordingMainScene& main = lobby([&] {
            // A title other than 1, so that the check below proves a reset. The normal stage
            // return keeps its 3; here 4 becomes 1.
            S().TitleStageSelect = 4;
            S().SpecialStageCheck = c.tower;
            S().WorldBossStageCheck = c.boss;
        });
        EXPECT_EQ(S().TitleStageSelect, 1);
        // The start records its menu steps too, so the list is cut down to the three page steps
        // before comparing.
        EXPECT_EQ(Only(main.steps, {"InfiniteTowerButtonTouchCode", "StaminaTimeCode", "WordBossStageButtonTouch"}), c.opened);
        EXPECT_EQ(S().SpecialStageCheck, c.tower) << "flags kept";
        EXPECT_EQ(S().WorldBossStageCheck, c.boss);
        // SetUp() runs once for the test, not once per case, so the scenes are registered again
        // for the next pass. The reference main is dead from here on.
        restart();
        RegisterLobbyScenes(*w);
        w->registerScene("RecordedLobby", [](engine::World& world, engine::Scene&) {
            MainSceneObjectsMake(world);
            world.createObject("MainScene")->addComponent<RecordingMainScene>();
        });
    }
}

TEST_F(LobbyFrameTest, AResumeReSyncsOnlyTheRunningPoolsInOrder) {
    RecordingMainScene& main = lobby();
    // Empty bodies give the repeating calls a method to run without changing any stamina while the
    // test looks at the steps.
    for (const char* timer : {"StaminaTimer", "BattleStaminaTimer", "WorldBossStaminaTimer"}) main.bindMethod(timer, [] {});
    // Started in the reverse of the expected order: the resume still handles 0 before 2, so the
    // order is fixed by the code and not by which timer began first. The battle timer is not
    // started, and no "StaminaTimerCal 1" may appear.
    main.invokeRepeating("WorldBossStaminaTimer", 1, 1);
    main.invokeRepeating("StaminaTimer", 1, 1);
    main.onApplicationPause(false);
    // Drops what the start and the first call recorded, so the next check concerns one unpaired
    // resume.
    main.steps.clear();
    main.onApplicationPause(false);
    EXPECT_TRUE(main.steps.empty()) << "no resume without a pause";
    main.onApplicationPause(true);
    main.onApplicationPause(false);
    EXPECT_EQ(main.steps, (std::vector<std::string>{"StaminaTimerCal 0", "StaminaTimerCal 2", "StaminaTimeCode",
                                                    "DailyQuestCheckCode"}));
    // The re-sync leaves neither timer running. That is why the second pause and resume below
    // records the two general steps and no StaminaTimerCal.
    EXPECT_FALSE(main.isInvoking("StaminaTimer"));
    EXPECT_FALSE(main.isInvoking("WorldBossStaminaTimer"));
    main.steps.clear();
    main.onApplicationPause(true);
    main.onApplicationPause(false);
    EXPECT_EQ(main.steps, (std::vector<std::string>{"StaminaTimeCode", "DailyQuestCheckCode"}));
}

// BackKeyCloser is a pure lookup from state and flags to a step name, called on the class, so no
// lobby is loaded. An empty name means the key does nothing.
TEST_F(LobbyFrameTest, TheBackKeyTable) {
    using F = MainScene::BackKeyFlags;
    struct Row {
        int state;
        F flags;
        std::string_view closer;
    };
    const F none;
    // The flags are filled by position: items list, draw, token, tower. Reordering the fields of
    // BackKeyFlags would compile and silently change what these rows test.
    const F list{true, false, false, false};
    const F draw{false, true, false, false};
    const F listAndDraw{true, true, false, false};
    const F token{false, false, true, false};
    const F tower{false, false, false, true};
    // A flag is asked before the state's usual closer, and the list before the draw. State 40
    // shows it: list gives ItemAllViewButtonTouch, with or without the draw; draw alone gives an
    // empty name; no flag gives SettingEXITButtonTouch.
    const Row rows[] = {
        {0, none, ""},
        {44, none, ""},
        {46, none, ""},
        {51, none, ""},
        {-1, none, ""},
        {1, none, "SettingEXITButtonTouch"},
        {1, list, "ItemAllViewButtonTouch"},
        {27, list, "ItemAllViewButtonTouch"},
        {27, none, "SettingEXITButtonTouch"},
        {35, list, "ItemAllViewButtonTouch"},
        {40, list, "ItemAllViewButtonTouch"},
        {40, listAndDraw, "ItemAllViewButtonTouch"},
        {40, draw, ""},
        {40, none, "SettingEXITButtonTouch"},
        {12, token, ""},
        {12, none, "TokenBoxCloseButtonTouch"},
        {21, tower, "TowerArtifactInfoVeiwCloseButtonTouch"},
        {21, none, "InfiniteTowerBackButtonTouch"},
        {2, none, "StageBackButtonTouch"},
        {17, none, "NormalStageInfo_CloseButtonTouch"},
        {41, none, "BuyWindowButtonTouch_Close"},
        {50, none, "BuyViewCloseButtonTouch"},
    };
    for (const Row& r : rows) EXPECT_EQ(MainScene::BackKeyCloser(r.state, r.flags), r.closer) << "state " << r.state;
}

TEST_F(LobbyFrameTest, TheBackKeyWaitsForTheTutorialAndARunningExplorationThenRunsTheCloser) {
    RecordingMainScene& main = lobby();
    // Opens a page the key can close; its root staying shown is the proof that a press was
    // ignored.
    main.NormalStageButtonTouch();
    S().TutorialCount = 2;
    main.BackButtonTouch();
    EXPECT_TRUE(shown("StageBackRoot/#0"));
    S().TutorialCount = 3;
    main.SearchRunningCheck = true;
    main.BackButtonTouch();
    EXPECT_TRUE(shown("StageBackRoot/#0")) << "not during an exploration roll";
    main.SearchRunningCheck = false;
    main.steps.clear();
    // This press goes through the input and a frame instead of a direct call, so it also covers
    // the scene's own polling of the key.
    w->input().backKey();
    w.frames(1);
    EXPECT_EQ(main.steps, std::vector<std::string>{"StageBackButtonTouch"});
    EXPECT_FALSE(shown("StageBackRoot/#0"));
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    EXPECT_TRUE(shown("HeroRoot/#0"));
}

TEST_F(LobbyFrameTest, ASignInElsewhereShowsTheNoticeOfTheSceneCurrentThenEvenOnASecondVisit) {
    lobby();
    // Two more starts after the recorded one, and each start sets up the server error handler
    // again. The notice has to appear in the scene that is current at the end, not in one already
    // unloaded.
    w->loadScene("MainScene");
    w.frames(2);
    w->loadScene("MainScene");
    w.frames(2);
    // A second service on the same database file plays the other device. Signing in there with the
    // same account is what ends this session.
    platform::server::ServiceConfig config;
    config.databasePath = GameServer::DatabasePathFor(w.dir).string();
    auto other = platform::server::Service::open(config);
    ASSERT_TRUE(other);
    platform::server::Client device2(other);
    ASSERT_TRUE(device2.initialize().success);
    ASSERT_TRUE(device2.customSignIn("lobby-player", "a-long-enough-password").success);
    // Waits in real time, at most 40 rounds of 50 ms, about two seconds, with a frame per round so
    // the world can react. notice() is negative while no message is up.
    for (int i = 0; i < 40 && notice() < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        w.frames(1);
    }
    EXPECT_EQ(notice(), 서버와접속끊어짐);
}

TEST_F(LobbyFrameTest, TheCountersAndTheTokenGauge) {
    RecordingMainScene& main = lobby();
    S().GoldNumber = 1234567;
    S().HonorCoinNumber = 12;
    // One below the limit, the limit and above it: 99 fills 0.99 with no dot, 100 fills the gauge,
    // and 150 still reads "150/100" while the fill stops at 1.
    for (int tokens : {99, 100, 150}) {
        S().TokenNumber = tokens;
        // The widgets show the shared counters as of this call; setting a counter alone redraws
        // nothing.
        main.AllItemReset();
        const bool full = tokens >= 100;
        EXPECT_EQ(shown("TokenOpenButton/FullImage"), full) << tokens;
        EXPECT_EQ(shown("TokenOpenButton/NoticeDot"), full) << tokens;
        EXPECT_EQ(w->find("TokenText")->getComponent<engine::Text>()->text(), std::to_string(tokens) + "/100");
        EXPECT_FLOAT_EQ(w->find("TokenFillImage")->getComponent<engine::Image>()->fillAmount(), std::min(1.0f, tokens / 100.0f));
    }
    EXPECT_EQ(w->find("GoldText")->getComponent<engine::Text>()->text(), "1,234,567");
    EXPECT_EQ(w->findPath("ItemAllViewRoot/ViewBack/Grid/#5/Text")->getComponent<engine::Text>()->text(), "12");
    std::vector<std::string> columns;
    // ordered_json keeps the order of insertion. The plain json type sorts its keys, and the
    // column order checked below would be lost.
    const nlohmann::ordered_json param = MainScene::AllItemParam();
    for (auto it = param.begin(); it != param.end(); ++it) columns.push_back(it.key());
    EXPECT_EQ(columns, (std::vector<std::string>{"Token", "Gem", "GemNumberUse", "GemNumberGet", "Gold",
                                                 "NormalHeroTicketNumber", "LegendHeroTicketNumber",
                                                 "NormalArtifactStoneNumber", "LegendArtifactStoneNumber", "OptionScroll",
                                                 "HonorCoin", "WorldBossTicket"}));
    // The column holds the plain number; the commas belong to the text in the lobby.
    EXPECT_EQ(MainScene::AllItemParam()["Gold"], 1234567);
}

TEST_F(LobbyFrameTest, TabsCloseTheItemsListAndKeepAnOpenHeroesPage) {
    RecordingMainScene& main = lobby();
    main.ItemAllViewButtonTouch();
    EXPECT_TRUE(main.IteeAllViewCheck);
    main.BottomMenuTapTouch(1);
    EXPECT_FALSE(main.IteeAllViewCheck);
    EXPECT_FALSE(shown("ItemAllViewRoot/ViewBack"));
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage);
    EXPECT_FALSE(shown("HeroRoot/#0"));
    // Puts the player one level deeper in the heroes page. Tapping the tab already open must not
    // throw that state back to eMain_HeroPage.
    S().BackButtonState = eMain_HeroPage_HeroSelect;
    main.BottomMenuTapTouch(1);
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroSelect) << "the open heroes page keeps its state";
    main.steps.clear();
    // Tapped twice, because a second tap on an open tab must neither close the page nor lose its
    // mark.
    main.BottomMenuTapTouch(3);
    main.BottomMenuTapTouch(3);
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage);
    EXPECT_TRUE(shown("ShopBack") && shown("BottomBack/#3/SelectImage"));
    EXPECT_FALSE(shown("BottomBack/#1/SelectImage"));
    main.BottomMenuTapTouch(0);
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    EXPECT_TRUE(shown("StageSelectBack") && shown("HeroRoot/#0"));
}

TEST_F(LobbyFrameTest, TheRewardPopupShowsOneCellPerItemAndAFailedClockReadIsEmpty) {
    RecordingMainScene& main = lobby();
    // Activating the panel is enough to raise the back key's flag; nothing else is called before
    // the check.
    w->findPath("RewardRoot/Panel2")->setActive(true);
    EXPECT_TRUE(S().BackButton_RewardGet);
    // The cell is made first and the view shown after it. The icon named like the item is switched
    // on, and Gold stands for those that stay off.
    main.RewardCellsCode("OptionScroll", 3);
    main.RewardGetViewAni();
    engine::GameObject* cell = w->findPath("RewardRoot/Panel2/#0/RewardGrid/#0");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->findChild("ItemIcon")->findChild("OptionScroll")->activeSelf());
    EXPECT_FALSE(cell->findChild("ItemIcon")->findChild("Gold")->activeSelf());
    EXPECT_EQ(cell->findChild("RewardNumberText")->getComponent<engine::Text>()->text(), "3");
    EXPECT_FALSE(main.ServerTimeGet_R().empty());
    // Set after the good read, so that this one call fails. The failure comes back as an empty
    // string, which the caller has to test for.
    service().failNextCalls(1);
    EXPECT_EQ(main.ServerTimeGet_R(), "");
}

}  // namespace
