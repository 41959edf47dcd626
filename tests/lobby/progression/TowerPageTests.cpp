// The endless tower page: the stamina re-sync and countdown, the lock, the set editor on a
// collection of 17 artifacts, the start's guards, the reward preview and a refill.

#include "core/scenes/LoadingScene.h"
#include "lobby/LobbyFixture.h"
#include "lobby/progression/tower/TowerArtifactCellScript.h"
#include "lobby/progression/tower/TowerStaminaRules.h"

namespace {

using lobby_test::json;

// Checks the tower's stamina rules directly and then the page built on them. ResyncPool turns a
// stored time and the server time into points plus the minutes and seconds left, and CountdownTick
// takes one second off those counters until it asks for another re-sync. The page tests run the
// lobby and compare values in memory, saved values, the player's row and the widgets. Artifacts,
// stamina and stored times are mostly prepared in the callback given to the page helper, because
// opening the page already re-syncs the pool.
TEST(TowerStamina, EveryWholeHourAddsAPointAndMovesTheStoredTimeOn) {
    struct Case {
        int pool;
        const char* stored;
        const char* now;
        int poolAfter;
        const char* storedAfter;
        int minutes, seconds;
    };
    // In the first case 2 h 45 min 30 s have passed, so two points are added, the stored time
    // moves two hours to 12:20, and 14:30 of the current hour is left. When the pool reaches 5 the
    // surplus is dropped and the stored time is cleared.
    const Case cases[] = {
        {1, "2024-05-06T10:20:00.000Z", "2024-05-06T13:05:30.000Z", 3, "2024-05-06T12:20:00.000Z", 14, 30},
        {4, "2024-05-06T10:00:00.000Z", "2024-05-06T12:10:00.000Z", 5, "", 49, 60},
        {2, "2024-05-06T10:00:00.000Z", "2024-05-06T10:59:59.000Z", 2, "2024-05-06T10:00:00.000Z", 0, 1},
        {0, "2024-05-01T00:00:00.000Z", "2024-05-06T00:00:00.000Z", 5, "", 59, 60},
        // An unreadable stored time becomes the server time; a future one counts as none passed.
        {2, "soon", "2024-05-06T10:00:00.000Z", 2, "2024-05-06T10:00:00.000Z", 59, 60},
        {2, "2024-05-06T11:00:00.000Z", "2024-05-06T10:00:00.000Z", 2, "2024-05-06T11:00:00.000Z", 59, 60},
    };
    for (const Case& c : cases) {
        const tower::Resync r = tower::ResyncPool(c.pool, 5, c.stored, c.now);
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.now);
        EXPECT_EQ(r.pool, c.poolAfter);
        EXPECT_EQ(r.stored, c.storedAfter);
        // A remainder of whole minutes comes back as 60 seconds and one minute fewer: 50 minutes
        // left is 49 and 60, a full hour is 59 and 60. The first tick then shows 59:59 without a
        // borrow.
        EXPECT_EQ(r.minutes, c.minutes);
        EXPECT_EQ(r.seconds, c.seconds);
    }
}

TEST(TowerStamina, TheCountdownTicksDownAndRunsOutIntoAResync) {
    struct Case {
        int stamina, minutes, seconds;
        bool running, resync;
        const char* text;
    };
    // A tick subtracts before it formats, so 14:30 shows 14:29 and 14:00 borrows to 13:59. 00:00
    // still counts as running; the tick after it stops and asks for a re-sync. At or above the
    // maximum, as with 7 of 5, the countdown stops without one.
    const Case cases[] = {
        {3, 14, 30, true, false, "14:29"},
        {3, 14, 0, true, false, "13:59"},
        {3, 0, 1, true, false, "00:00"},
        {3, 0, 0, false, true, ""},
        {5, 14, 30, false, false, ""},
        {7, 14, 30, false, false, ""},
    };
    for (const Case& c : cases) {
        const tower::Tick t = tower::CountdownTick(c.stamina, 5, c.minutes, c.seconds);
        SCOPED_TRACE(std::to_string(c.stamina) + " " + std::to_string(c.minutes) + ":" + std::to_string(c.seconds));
        EXPECT_EQ(t.running, c.running);
        EXPECT_EQ(t.resync, c.resync);
        EXPECT_EQ(t.text, c.text);
    }
}

// Starts the server clock at 13:05:30, the time the stored values in these tests are measured
// against. It runs on from there, so tests that compare exact seconds hold it instead.
struct TowerPageTest : lobby_test::LobbyFixture {
    void SetUp() override {
        LobbyFixture::SetUp();
        clockAt("2024-05-06T13:05:30.000Z");
    }
    // A collection of exactly the artifacts 1..owned; set 0 holds 1..16.
    MainScene& page(int owned, const std::function<void()>& more = {}) {
        MainScene& main = lobby("tower-player", [&] {
            std::fill(S().ArtifactHaveCheck.begin(), S().ArtifactHaveCheck.end(), false);
            for (int id = 1; id <= owned; ++id) {
                S().ArtifactHaveCheck[size_t(id)] = true;
                S().ArtifactData_Save_Level[size_t(id)] = 1;
            }
            S().RecountOwned();
            for (int c = 1; c <= 16; ++c) S().M_ArtifactSelectNumber[0][size_t(c)] = c;
            // Runs last so that a test can override the defaults above, such as emptying a column
            // of set 0 or filling another set.
            if (more) more();
        });
        // With fewer than 16 artifacts the tower button is locked, so the helper stays in the
        // lobby and leaves the lock to the test.
        if (owned >= 16) click("InfiniteTowerStageButton");
        frames(2);
        return main;
    }
    std::string cell(int i) { return "TowerCellContent/#" + std::to_string(i); }
    int idOf(int i) { return at(cell(i))->getComponent<TowerArtifactCellScript>()->ID; }
    bool marked(int i) { return at(cell(i) + "/SelectView/SelectedImage1")->activeSelf(); }
    void tapCell(int i) { click(cell(i) + "/ArtifactCellBack/ArtifactCell"); }
    // Joining the names of the visible buttons lets one comparison prove that the expected button
    // shows and the other two are hidden.
    std::string buttons() {
        std::string out;
        for (const char* name : {"ArtifactUseButton", "ArtifactDelButton", "ArtifactFullButton"})
            if (at(std::string("TowerArtifactUseInfoRoot/") + name)->activeSelf()) out += name;
        return out;
    }
    // An empty result means the notice is hidden; a question mark means it is shown but carries no
    // localized text.
    std::string simpleNotice() {
        engine::GameObject* n = at("NoticeRoot/NoticeSimple");
        if (!n->activeSelf()) return "";
        auto* t = n->findChild("SubText")->getComponent<engine::LocalizedText>();
        return t ? t->term() : "?";
    }
    // Reads the saved grid rather than the one in memory, so it tells whether an edit was stored.
    // Sets count from 0, while the artifacts sit in columns 1 to 16.
    int savedInSet(int set, int column) {
        return saved(S().M_ArtifactSelectNumber_Key, Singleton::IntGrid())[size_t(set)][size_t(column)];
    }
};

TEST_F(TowerPageTest, TheTowerOpensWith16Artifacts) {
    MainScene& main = page(15);
    EXPECT_FALSE(interactable("InfiniteTowerStageButton"));
    EXPECT_TRUE(at("InfiniteTowerStageButton/Lock")->activeSelf());
    auto* note = at("InfiniteTowerStageButton/AText")->getComponent<engine::LocalizedText>();
    EXPECT_EQ(note->parameters().at("TAG1"), "15");
    EXPECT_EQ(note->parameters().at("TAG2"), "16");

    // The sixteenth artifact meets the limit exactly. Its flag is written directly, so the owned
    // count has to be refreshed and the bottom menu touched again before the lock is checked.
    S().ArtifactHaveCheck[16] = true;
    S().RecountOwned();
    main.BottomMenuTapTouch(0);
    EXPECT_TRUE(interactable("InfiniteTowerStageButton"));
    for (const char* child : {"Lock", "AText", "backImage"})
        EXPECT_FALSE(at(std::string("InfiniteTowerStageButton/") + child)->activeSelf()) << child;
}

TEST_F(TowerPageTest, TheSetEditorAddsRemovesAndSwitchesSets) {
    // Artifact 17 is missing from set 0 but present in set 2, so the same cell must be unmarked in
    // one set and marked in the other.
    MainScene& main = page(17, [&] { S().M_ArtifactSelectNumber[2][1] = 17; });
    EXPECT_EQ(S().BackButtonState, eMain_InfiniteTower);
    ASSERT_EQ(at("TowerCellContent")->childCount(), 17u);
    // Best grades first, by id within a grade: 17 is the only grade 4, then 8, 13, 14, ...
    EXPECT_EQ(idOf(0), 17);
    EXPECT_EQ(idOf(1), 8);
    EXPECT_EQ(idOf(16), 10);
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(text("SelectCountText"), "<color=#AEF2FF>16/16</color>");
    EXPECT_FALSE(at("TowerPage/PlayButton/not")->activeSelf());

    tapCell(0);  // the 17th while the set is full
    EXPECT_TRUE(shown("InfoViewBackImage"));
    EXPECT_EQ(buttons(), "ArtifactFullButton");
    // The info buttons are one shared object that moves under the tapped cell, so the clicks below
    // address it by its own name, whichever cell it hangs under.
    EXPECT_EQ(at("TowerArtifactUseInfoRoot")->parent(), at(cell(0)));
    EXPECT_TRUE(at(cell(0) + "/SelectImage")->activeSelf());
    EXPECT_EQ(term("InfoViewBackImage/ArtifactCellPos/ArtifactCell/NameText"), "ArtifactName17");
    main.BackButtonTouch();  // the back key closes the info view first
    EXPECT_FALSE(shown("InfoViewBackImage"));
    EXPECT_TRUE(shown("TowerPage"));
    EXPECT_FALSE(at(cell(0) + "/SelectImage")->activeSelf());

    tapCell(1);  // artifact 8, in the set
    EXPECT_EQ(buttons(), "ArtifactDelButton");
    click("TowerArtifactUseInfoRoot/ArtifactDelButton");
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(text("SelectCountText"), "<color=#FA7A72>15/16</color>");
    EXPECT_TRUE(at("TowerPage/PlayButton/not")->activeSelf());
    // Column 8 held artifact 8, since the fixture puts each id in the column of the same number.
    // Removal leaves a hole there instead of shifting artifact 9 down, and the next artifact added
    // takes that hole.
    EXPECT_EQ(savedInSet(0, 8), 0);
    EXPECT_FALSE(shown("InfoViewBackImage"));

    tapCell(0);
    EXPECT_EQ(buttons(), "ArtifactUseButton");
    click("TowerArtifactUseInfoRoot/ArtifactUseButton");
    EXPECT_TRUE(marked(0));
    EXPECT_EQ(text("SelectCountText"), "<color=#AEF2FF>16/16</color>");
    EXPECT_EQ(savedInSet(0, 8), 17) << "the first free column";

    // Tab index 2 is the set labelled 3. Switching saves the choice and redraws the marks and the
    // count from that set, which holds just artifact 17.
    click("TowerPage/TapMenu_1/#0/#2");
    EXPECT_EQ(S().M_ArtifactEquipNum, 2);
    EXPECT_EQ(saved(S().M_ArtifactEquipNum_Key, -1), 2);
    EXPECT_TRUE(marked(0));
    for (int i = 1; i < 17; ++i) EXPECT_FALSE(marked(i)) << i;
    EXPECT_EQ(text("SelectCountText"), "<color=#FA7A72>1/16</color>");
    EXPECT_EQ(text("TowerPage/TapMenu_1/#0/#2/NText"), "<color=#FFFFFF>3</color>");
    EXPECT_EQ(text("TowerPage/TapMenu_1/#0/#0/NText"), "<color=#4AACF7>1</color>");
    EXPECT_TRUE(at("TowerPage/TapMenu_1/#0/#2/Focus")->activeSelf());
    EXPECT_FALSE(at("TowerPage/TapMenu_1/#0/#0/Focus")->activeSelf());
}

TEST_F(TowerPageTest, TheStartChecksTheSetAndTheStaminaBeforeItSpends) {
    MainScene& main = page(17, [&] { S().M_ArtifactSelectNumber[0][16] = 0; });
    click("TowerPage/PlayButton");
    EXPECT_EQ(simpleNotice(), "아티팩트장착알림");
    EXPECT_FALSE(main.TowerPlayCheck);

    // Completing the set again leaves the empty pool as the reason for the next refusal.
    S().M_ArtifactSelectNumber[0][16] = 16;
    main.InfiniteTowerButtonTouchCode();
    S().StaminaTowerStage = 0;
    frames(80);
    click("TowerPage/PlayButton");
    EXPECT_EQ(simpleNotice(), "스태미너부족");
    EXPECT_FALSE(main.TowerPlayCheck);

    // With a full set and a full pool both earlier checks pass, so the one failing call is the
    // clock request that the start makes before it spends.
    S().StaminaTowerStage = 5;
    service().failNextCalls(1);
    click("TowerPage/PlayButton");
    frames(2);
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_EQ(S().StaminaTowerStage, 5) << "nothing is spent without the clock";
    EXPECT_FALSE(S().SpecialStageCheck);
    EXPECT_FALSE(overlayShown());
}

TEST_F(TowerPageTest, AStartFromFullStoresTheServerTimeAndSpendsOnePoint) {
    MainScene& main = page(16);
    S().BasicStageCheck = true;
    click("TowerPage/PlayButton");
    EXPECT_TRUE(main.TowerPlayCheck);
    EXPECT_TRUE(overlayShown());
    // The press raises the flag and the overlay at once; the point is spent in the following
    // frames, when the clock has answered. The stored time is compared to the minute because the
    // clock runs on.
    frames(2);
    EXPECT_EQ(S().StaminaTowerStage, 4);
    EXPECT_EQ(S().StaminaTowerStageTime.substr(0, 16), "2024-05-06T13:05");
    EXPECT_EQ(saved(S().StaminaTowerStage_Key, -1), 4);
    EXPECT_EQ(saved(S().StaminaTowerStageTime_Key, std::string()), S().StaminaTowerStageTime);
    EXPECT_TRUE(S().SpecialStageCheck);
    EXPECT_FALSE(S().BasicStageCheck);
    // A second press while the start runs spends nothing more.
    click("TowerPage/PlayButton");
    EXPECT_EQ(S().StaminaTowerStage, 4);
    frames(40);
    EXPECT_EQ(LoadingScene::nextScene, "GameScene");
}

TEST_F(TowerPageTest, OpeningThePageResyncsThePoolFromTheServerClock) {
    page(16, [&] {
        S().StaminaTowerStage = 1;
        S().StaminaTowerStageTime = "2024-05-06T10:20:00.000Z";
        // Held: the sign-up before and the page's start may take seconds on a loaded machine.
        clockHeldAt("2024-05-06T13:05:30.000Z");
    });
    EXPECT_EQ(S().StaminaTowerStage, 3);
    EXPECT_EQ(S().StaminaTowerStageTime, "2024-05-06T12:20:00.000Z");
    EXPECT_EQ(saved(S().StaminaTowerStage_Key, -1), 3);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "3 / 5");
    EXPECT_TRUE(interactable("TowerPage/PlayButton"));
    EXPECT_FALSE(at("TowerPage/PlayButton/LoadingCircle")->activeSelf());
    // Sixty frames make one countdown second, and the extra frame carries the page past its first
    // tick. The text keeps falling although the server clock is held, so it is counted from frames
    // and not read from the clock.
    frames(61);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "14:29");
    frames(60);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "14:28");

    // Without the clock the button stays off and says why.
    MainScene& main = *w->findObjectOfType<MainScene>();
    service().failNextCalls(1);
    main.StaminaTimeCode();
    frames(2);
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_FALSE(interactable("TowerPage/PlayButton"));
    EXPECT_TRUE(at("TowerPage/PlayButton/LoadingCircle")->activeSelf());
}

TEST_F(TowerPageTest, AnEmptyStoredTimeStartsTheHourNow) {
    page(16, [&] {
        S().StaminaTowerStage = 3;
        S().StaminaTowerStageTime = "";
        clockHeldAt("2024-05-06T13:05:30.000Z");
    });
    // The first 19 characters end at the seconds and leave out the milliseconds. The pool keeps
    // its 3 points because an empty time has no passed hours to credit.
    EXPECT_EQ(S().StaminaTowerStageTime.substr(0, 19), "2024-05-06T13:05:30");
    EXPECT_EQ(S().StaminaTowerStage, 3);
    // The counters it found run out at once and the re-sync counts the hour from now.
    frames(65);
    frames(60);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "59:59");
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "3 / 5");
}

TEST_F(TowerPageTest, ThePreviewListsTwentyFloorsAndEnds) {
    page(16, [&] { S().M_TowerStageCount = 7; });
    click("TowerRewardViewButton");
    EXPECT_EQ(S().BackButtonState, eMain_InfiniteTower_Reward);
    engine::GameObject* rows = at("TowerRewardRoot/#0/Scroll View/Viewport/Content");
    // Twenty floors plus a closing row: from floor 7 the list runs to 7 + 19 = 26, and the row at
    // index 20 shows the End mark with its floor parts hidden.
    ASSERT_EQ(rows->childCount(), 21u);
    auto floorOf = [&](size_t i) {
        return rows->child(i)->findChild("FText")->getComponent<engine::LocalizedText>()->parameters().at("TAG");
    };
    EXPECT_EQ(floorOf(0), "7");
    EXPECT_EQ(floorOf(19), "26");
    EXPECT_TRUE(rows->child(0)->findChild("SImage")->activeSelf());
    EXPECT_FALSE(rows->child(1)->findChild("SImage")->activeSelf());
    engine::GameObject* last = rows->child(20);
    EXPECT_TRUE(last->findChild("End")->activeSelf());
    for (const char* name : {"FText", "Image", "Image1", "Grid"}) EXPECT_FALSE(last->findChild(name)->activeSelf()) << name;

    // Each row shows what the battle pays on that floor.
    std::vector<std::string> names(30);
    std::vector<int> counts(30, 0);
    // The call takes one less than the floor shown, so the row for floor 7 is compared with the
    // rewards for 6.
    S().TowerRewardItem(names, counts, 6);
    std::vector<std::string> expected, shownItems;
    for (int k = 0; k < S().ItemTypeNumber; ++k)
        if (counts[size_t(k)] > 0) expected.push_back(names[size_t(k)] + " " + std::to_string(counts[size_t(k)]));
    engine::GameObject* grid = rows->child(0)->findChild("Grid");
    for (size_t i = 0; i < grid->childCount(); ++i) {
        engine::GameObject* item = grid->child(i);
        std::string icon;
        engine::GameObject* icons = item->findChild("ItemIcon");
        // The names of the active icons are joined, so an item showing two icons, or none, cannot
        // match its expected entry.
        for (size_t k = 0; k < icons->childCount(); ++k)
            if (icons->child(k)->activeSelf()) icon += icons->child(k)->name();
        shownItems.push_back(icon + " " + item->findChild("RewardNumberText")->getComponent<engine::Text>()->text());
    }
    // Without this check two empty lists would count as a match.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(shownItems, expected);
    EXPECT_FALSE(shown("TowerPage/TowerEffect_SoftPortalPurple"));

    click("TowerRewardRoot/#0/CloseButton");
    EXPECT_EQ(S().BackButtonState, eMain_InfiniteTower);
    EXPECT_FALSE(shown("TowerRewardRoot/#0"));
    EXPECT_TRUE(shown("TowerPage/TowerEffect_SoftPortalPurple"));
}

TEST_F(TowerPageTest, AGoldRefillAddsAPointAndChargesOnce) {
    // 13:00 is only minutes before the fixture's clock, so opening the page adds no point and the
    // pool is still at 4 when the refill runs.
    MainScene& main = page(16, [&] {
        S().StaminaTowerStage = 4;
        S().StaminaTowerStageTime = "2024-05-06T13:00:00.000Z";
        S().GoldNumber = 1500;
    });
    // The 3 is the tower's slot in the buy counters, and true pays with gold. One refill costs
    // 1000, so 1500 becomes 500. It also fills the pool, which clears the countdown text.
    main.TowerStageStaminaPlusCal(3, eItem_TowerStamina, true);
    EXPECT_EQ(S().StaminaTowerStage, 5);
    EXPECT_EQ(S().GoldNumber, 500);
    EXPECT_EQ(S().StaminaGoldBuyCount[3], 1);
    EXPECT_EQ(saved(S().StaminaGoldBuyCount_Key, std::vector<int>())[3], 1);
    EXPECT_EQ(saved(S().StaminaTowerStage_Key, -1), 5);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "5 / 5");
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "");
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    engine::GameObject* grid = at("RewardRoot/Panel2/#0/RewardGrid");
    ASSERT_EQ(grid->childCount(), 1u);
    EXPECT_TRUE(grid->child(0)->find("ItemIcon/TowerStamina")->activeSelf());
    EXPECT_EQ(grid->child(0)->findChild("RewardNumberText")->getComponent<engine::Text>()->text(), "1");
    // The values in memory and the saved ones change within the call, while the player's row is
    // checked after a few frames for its write to arrive.
    frames(3);
    EXPECT_EQ(row()["Gold"], 500);
    EXPECT_EQ(row()["StaminaGoldBuyCountKey"][3], 1);
}

TEST_F(TowerPageTest, ThePlusButtonOpensTheRefillPanelOnTheTowerPool) {
    page(16, [&] {
        S().StaminaTowerStage = 4;
        S().StaminaTowerStageTime = "2024-05-06T12:20:00.000Z";
        S().GoldNumber = 1500;
        clockAt("2024-05-06T13:05:30.000Z");
    });
    const std::string panel = "StamiaPlusRoot/#0", gold = panel + "/ButtonContent/GoldButton",
                      free = panel + "/ButtonContent/FreeButton";
    click("InfiniteTowerStaminaViewRoot/StPlusButton");
    EXPECT_TRUE(shown(panel));
    EXPECT_EQ(S().BackButtonState, eMain_StaminaPlus);
    // Of the four item pictures just the one at index 3 may show, the same index the tower uses in
    // the buy counters.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(at(panel + "/ItemRoot/#" + std::to_string(i))->activeSelf(), i == 3) << i;
    EXPECT_EQ(text(gold + "/PriceText"), "1000/1500");
    EXPECT_EQ(text(gold + "/LimitText"), "(0/5)");
    EXPECT_TRUE(interactable(gold));
    EXPECT_TRUE(interactable(free));

    // The gold refill fills the pool: the countdown stops, the price shows what is left, and the
    // panel stays open with both buttons off.
    click(gold);
    EXPECT_EQ(S().StaminaTowerStage, 5);
    EXPECT_EQ(S().GoldNumber, 500);
    EXPECT_EQ(S().StaminaGoldBuyCount[3], 1);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "5 / 5");
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "");
    EXPECT_TRUE(shown(panel));
    EXPECT_EQ(text(gold + "/PriceText"), "1000/500");
    EXPECT_EQ(text(gold + "/LimitText"), "(1/5)");
    // Two rules close the gold button here: the pool is full, and 500 gold does not cover the
    // price of 1000. The free button is closed by the full pool, as no free refill has been used.
    EXPECT_FALSE(interactable(gold));
    EXPECT_FALSE(interactable(free));
    frames(61);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), "") << "no countdown at the maximum";
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(row()["Gold"], 500);

    click(panel + "/CloseButton");
    EXPECT_FALSE(shown(panel));
    EXPECT_EQ(S().BackButtonState, eMain_InfiniteTower);
}

TEST_F(TowerPageTest, AFreeRefillBelowTheMaximumKeepsTheCountdownGoing) {
    page(16, [&] {
        S().StaminaTowerStage = 1;
        S().StaminaTowerStageTime = "2024-05-06T10:20:00.000Z";
        S().GoldNumber = 1500;
        clockAt("2024-05-06T13:05:30.000Z");
    });
    ASSERT_EQ(S().StaminaTowerStage, 3);
    frames(61);
    // About 14:29; the exact second depends on when the page read the clock.
    const std::string firstTick = text("InfiniteTowerStaminaViewRoot/StTimeText");
    ASSERT_EQ(firstTick.substr(0, 3), "14:");
    click("InfiniteTowerStaminaViewRoot/StPlusButton");
    click("StamiaPlusRoot/#0/ButtonContent/FreeButton");
    EXPECT_EQ(S().BackButtonState, eMain_StaminaPlus_Ads);
    // The panel's free button only opened the ads window; the refill is granted by the button
    // inside it.
    click("StamiaPlusRoot/#0/AdsWindow/BuyContent/FreeButton");
    EXPECT_EQ(S().StaminaTowerStage, 4);
    EXPECT_EQ(saved(S().StaminaTowerStage_Key, -1), 4);
    EXPECT_EQ(S().StaminaFreeBuyCount[3], 1);
    EXPECT_EQ(S().StaminaGoldBuyCount[3], 0);
    EXPECT_EQ(S().GoldNumber, 1500);
    EXPECT_EQ(S().StaminaTowerStageTime, "2024-05-06T12:20:00.000Z") << "a refill does not move the hour";
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "4 / 5");
    EXPECT_EQ(text("StamiaPlusRoot/#0/ButtonContent/FreeButton/LimitText"), "(1/5)");
    EXPECT_TRUE(interactable("StamiaPlusRoot/#0/ButtonContent/GoldButton")) << "room for one more";
    // The new countdown starts again from the counters of the last re-sync.
    frames(61);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StTimeText"), firstTick);
    frames(60);
    EXPECT_NE(text("InfiniteTowerStaminaViewRoot/StTimeText"), firstTick);
    EXPECT_EQ(text("InfiniteTowerStaminaViewRoot/StText"), "4 / 5");
}

TEST_F(TowerPageTest, ARefillThePanelShouldNoLongerOfferPaysNothing) {
    struct Case {
        const char* what;
        int stamina, goldCount, gold;
        bool goldCheck;
    };
    // Each case breaks one rule and meets the others: 999 gold is one short of the price, and five
    // gold refills reach the daily limit.
    const Case cases[] = {
        {"the pool filled meanwhile", 5, 0, 1500, true},
        {"the day's gold refills are used", 4, 5, 1500, true},
        {"not enough gold", 4, 0, 999, true},
        {"a free refill on a full pool", 5, 0, 1500, false},
    };
    MainScene& main = page(16, [&] { S().StaminaTowerStageTime = "2024-05-06T12:20:00.000Z"; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S().StaminaTowerStage = c.stamina;
        S().StaminaGoldBuyCount = {0, 0, 0, c.goldCount, 0};
        S().StaminaFreeBuyCount = {0, 0, 0, 0, 0};
        S().GoldNumber = c.gold;
        main.TowerStaminaPlusButtonTouch();
        // Called directly because a press could not get through a button that is switched off. The
        // refill has to check the rules itself, and a refusal must leave the pool, gold and
        // counters as they were.
        main.TowerStageStaminaPlusCal(3, eItem_TowerStamina, c.goldCheck);
        EXPECT_EQ(S().StaminaTowerStage, c.stamina);
        EXPECT_EQ(S().GoldNumber, c.gold);
        EXPECT_EQ(S().StaminaGoldBuyCount[3], c.goldCount);
        EXPECT_EQ(S().StaminaFreeBuyCount[3], 0);
        EXPECT_FALSE(shown("RewardRoot/Panel2"));
        EXPECT_FALSE(overlayShown());
        EXPECT_FALSE(interactable("StamiaPlusRoot/#0/ButtonContent/GoldButton"));
    }
}

}  // namespace
