// Quests: the level maths of main quests, the window as the player sees it, the
// claims and the daily reset with its server update.

#include <climits>

#include "lobby/LobbyFixture.h"
#include "lobby/economy/quests/QuestMaths.h"

namespace {

using lobby_test::json;

// Covers quests from the arithmetic of repeatable main levels up to the claims and the daily reset
// in a running lobby. The maths cases are plain calls; the window tests seed the player's state
// before the lobby starts, press cells, and compare what is shown with memory, the save file and
// the server row. Main progress keeps adding up while a claim raises the level, whereas a daily
// claim is marked as taken until the UTC date changes. Both the daily claim and the reset need the
// server clock, and without it they must leave the state alone.
TEST(QuestMaths, MainLevelsAskForDoubleOnTopOfWhatEarlierLevelsTook) {
    struct Case {
        int base, level, progress, rewardBase;
        int64_t shown, target;
        bool complete;
        int64_t reward;
    };
    // The cases fit these rules: the target is base * 2^level, earlier levels took base * (2^level
    // - 1), shown is progress minus that, and the reward is rewardBase * (level + 1). Base 20 at
    // level 2 with 139 kills: 20 + 40 = 60 are taken, 79 of 80 are shown, not complete, reward 300
    // * 3 = 900.
    const Case cases[] = {
        // Hero draws (base 1, 30 gems): complete at 1, 3, 7, 15 draws.
        {1, 0, 1, 30, 1, 1, true, 30},
        {1, 1, 3, 30, 2, 2, true, 60},
        {1, 2, 7, 30, 4, 4, true, 90},
        {1, 3, 15, 30, 8, 8, true, 120},
        {1, 3, 14, 30, 7, 8, false, 120},
        // An eleven-card draw at level 0 carries through levels 0, 1 and 2.
        {1, 0, 11, 30, 11, 1, true, 30},
        {1, 1, 11, 30, 10, 2, true, 60},
        {1, 2, 11, 30, 8, 4, true, 90},
        {1, 3, 11, 30, 4, 8, false, 120},
        // Monsters (base 20, 300 gold): complete at 20, 60, 140 kills.
        {20, 0, 20, 300, 20, 20, true, 300},
        {20, 1, 60, 300, 40, 40, true, 600},
        {20, 2, 140, 300, 80, 80, true, 900},
        {20, 2, 139, 300, 79, 80, false, 900},
        {20, 0, 0, 300, 0, 20, false, 300},
    };
    for (const Case& c : cases) {
        const quests::MainLevel m = quests::MainQuestLevel(c.base, c.level, c.progress, c.rewardBase);
        // Names the failing row in the output, since all rows share the same four assertions.
        SCOPED_TRACE("base " + std::to_string(c.base) + " level " + std::to_string(c.level) + " progress " +
                     std::to_string(c.progress));
        EXPECT_EQ(m.shown, c.shown);
        EXPECT_EQ(m.target, c.target);
        EXPECT_EQ(m.complete, c.complete);
        EXPECT_EQ(m.reward, c.reward);
    }
}

TEST(QuestMaths, TargetsAreWrittenInTheGeneralFormatAndStopAtTheIntRange) {
    EXPECT_EQ(quests::TargetText(quests::MainQuestLevel(20, 1, 0, 300).target), "40");
    // 20 * 2^20 is 20971520, which has eight digits; the expected text switches to an exponent
    // with a sign and two digits.
    EXPECT_EQ(quests::TargetText(quests::MainQuestLevel(20, 20, 0, 300).target), "2.097152E+07");
    // Far levels: the sums stop at the int range instead of wrapping, and nothing pays for free.
    for (int level : {27, 31, 64, 1000, INT_MAX}) {
        const quests::MainLevel m = quests::MainQuestLevel(20, level, INT_MAX, 300);
        EXPECT_EQ(m.target, INT_MAX) << level;
        // Target and progress are both INT_MAX here, so comparing raw progress with the capped
        // target would wrongly complete the level; what earlier levels took has to be subtracted
        // first.
        EXPECT_FALSE(m.complete) << level;
        EXPECT_EQ(quests::ClampToInt(m.shown), m.shown) << level;
    }
    // The level factor alone is 2^31, one above the int maximum, so the reward has to be computed
    // wider and clamped before it is paid.
    EXPECT_EQ(quests::ClampToInt(quests::MainQuestLevel(1, INT_MAX, 0, 100).reward), INT_MAX);
}

struct QuestWindowTest : lobby_test::LobbyFixture {
    void SetUp() override {
        LobbyFixture::SetUp();
        // A fixed noon gives the tests a known UTC date, with room on both sides to place a saved
        // time on the same day or the day before.
        clockAt("2024-05-06T12:00:00.000Z");
    }
    // State set in `beforeStart` is in place before the lobby is built, so the start's own checks
    // and the first drawing of the cells already see it.
    MainScene& openWindow(const std::function<void()>& beforeStart = {}) {
        MainScene& main = lobby("quest-player", beforeStart);
        click("ETCGrid/#0");
        return main;
    }
    std::string mainCell(int i) { return "MainContent/#" + std::to_string(i); }
    std::string dailyCell(int i) { return "DailyContent/#" + std::to_string(i); }
    // Reads the dot's own flag, not whether its parents are visible, so dots inside a closed quest
    // window can be checked too.
    bool dot(const std::string& path) { return at(path)->activeSelf(); }
    std::vector<std::string> rewardCells() {
        std::vector<std::string> out;
        engine::GameObject* grid = at("RewardRoot/Panel2/#0/RewardGrid");
        for (size_t i = 0; i < grid->childCount(); ++i) {
            engine::GameObject* cell = grid->child(i);
            std::string icon;
            engine::GameObject* icons = cell->findChild("ItemIcon");
            // Names are joined without a separator, so a second icon left on by mistake shows up
            // as a wrong name in the comparison.
            for (size_t k = 0; k < icons->childCount(); ++k)
                if (icons->child(k)->activeSelf()) icon += icons->child(k)->name();
            out.push_back(icon + " " + cell->findChild("RewardNumberText")->getComponent<engine::Text>()->text());
        }
        return out;
    }
};

TEST_F(QuestWindowTest, TheFirstOpeningShowsTheMainQuestsWithEveryCell) {
    openWindow([&] { S().MainQuestNumber[eQuest_MonsterKill] = 25; });
    EXPECT_EQ(S().BackButtonState, eMain_Quest);
    EXPECT_TRUE(shown("QuestRoot/#0"));
    EXPECT_TRUE(shown("MainContent"));
    EXPECT_FALSE(shown("DailyContent"));
    EXPECT_EQ(at("MainContent")->childCount(), 11u);
    EXPECT_EQ(at("DailyContent")->childCount(), 7u);
    EXPECT_TRUE(shown(mainCell(0) + "/FImage"));
    EXPECT_TRUE(shown(mainCell(0) + "/FImage1"));
    EXPECT_FALSE(at(mainCell(1) + "/FImage")->activeSelf());
    // DailyContent is hidden at this point, so the cell's own flag is read; a test of visibility
    // on screen would be false.
    EXPECT_TRUE(at(dailyCell(0) + "/FImage")->activeSelf());

    // Main cell 2 is the monster quest: 25 of 20, 300 gold, level 0.
    EXPECT_EQ(term(mainCell(2) + "/QuestText"), "몬스터처치");
    // Progress above the target is written as it is, not cut to 20/20.
    EXPECT_EQ(text(mainCell(2) + "/Slider/NText"), "25/20");
    EXPECT_EQ(text(mainCell(2) + "/ItemBack/GetNumberText"), "300");
    EXPECT_TRUE(at(mainCell(2) + "/ItemBack/ItemIcon/Gold")->activeSelf());
    EXPECT_FALSE(at(mainCell(2) + "/ItemBack/ItemIcon/Gem")->activeSelf());
    EXPECT_EQ(text(mainCell(2) + "/SImage/QuestSeqText"), "0");
    EXPECT_TRUE(interactable(mainCell(2) + "/ItemBack"));
    EXPECT_FALSE(interactable(mainCell(3) + "/ItemBack"));
    // The tab's dot and the lobby button's dot both come from the one complete monster quest; the
    // daily tab has nothing to claim and stays dark.
    EXPECT_TRUE(dot("Tapbar/Grid/#1/NoticeDot"));
    EXPECT_TRUE(dot("ETCGrid/#0/NoticeDot"));
    EXPECT_FALSE(dot("Tapbar/Grid/#0/NoticeDot"));

    click("Tapbar/Grid/#0");
    EXPECT_TRUE(shown("DailyContent"));
    EXPECT_FALSE(shown("MainContent"));
    EXPECT_TRUE(at("Tapbar/Grid/#0/Image")->activeSelf());
    EXPECT_FALSE(at("Tapbar/Grid/#1/Image")->activeSelf());

    click("QuestRoot/#0/CloseButton");
    EXPECT_FALSE(shown("QuestRoot/#0"));
    EXPECT_EQ(S().BackButtonState, eMain_Home);
}

TEST_F(QuestWindowTest, TheStartShowsTheDotsOfWhatCanBeClaimed) {
    lobby("quest-player", [&] {
        // The quest window is never opened in this test, so the dots must come from the lobby's
        // start alone.
        S().DailyQuestNumber[eQuest_Search] = 5;
        // A time on the current day keeps the start's daily check from running a reset.
        S().DailyQuestTimeSave = "2024-05-06T08:00:00.000Z";
    });
    EXPECT_TRUE(dot("Tapbar/Grid/#0/NoticeDot"));
    EXPECT_FALSE(dot("Tapbar/Grid/#1/NoticeDot"));
    EXPECT_TRUE(dot("ETCGrid/#0/NoticeDot"));
}

TEST_F(QuestWindowTest, AMainClaimPaysItsLevelAndCountsTheRestTowardTheNext) {
    openWindow([&] {
        // 70 kills cover two levels: 70 of 20, then 70 - 20 = 50 of 40, then 70 - 60 = 10 of 80.
        // Gold goes from 1000 to 1300 and then 1900.
        S().MainQuestNumber[eQuest_MonsterKill] = 70;
        S().GoldNumber = 1000;
    });
    click(mainCell(2) + "/ItemBack");
    EXPECT_EQ(S().GoldNumber, 1300);
    EXPECT_EQ(S().MainQuest[eQuest_MonsterKill], 1);
    EXPECT_EQ(S().MainQuestNumber[eQuest_MonsterKill], 70) << "progress is never taken back";
    // The save file is read without running a frame, so the claim has to write it at once, before
    // any server reply.
    EXPECT_EQ(saved(S().MainQuest_Key, std::vector<int>())[eQuest_MonsterKill], 1);
    EXPECT_EQ(text(mainCell(2) + "/Slider/NText"), "50/40");
    EXPECT_EQ(text(mainCell(2) + "/ItemBack/GetNumberText"), "600");
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    EXPECT_EQ(rewardCells(), std::vector<std::string>{"Gold 300"});
    EXPECT_TRUE(dot("Tapbar/Grid/#1/NoticeDot")) << "level 1 is complete too";

    click(mainCell(2) + "/ItemBack");
    frames(3);
    EXPECT_EQ(S().GoldNumber, 1900);
    // The popup is still open from the first claim; it must show only the new reward.
    EXPECT_EQ(rewardCells(), std::vector<std::string>{"Gold 600"});
    EXPECT_EQ(text(mainCell(2) + "/Slider/NText"), "10/80");
    EXPECT_FALSE(interactable(mainCell(2) + "/ItemBack"));
    EXPECT_FALSE(dot("Tapbar/Grid/#1/NoticeDot"));
    EXPECT_FALSE(dot("ETCGrid/#0/NoticeDot"));
    // A press that still arrives pays nothing.
    click(mainCell(2) + "/ItemBack");
    EXPECT_EQ(S().GoldNumber, 1900);

    // The row is read after both claims and some frames, and has to hold the final gold and level
    // together.
    EXPECT_EQ(row()["Gold"], 1900);
    EXPECT_EQ(row()["MainQuest"][eQuest_MonsterKill], 2);
    EXPECT_EQ(logs("QuestSave"), 0);

    click("RewardRoot/Panel2/#0/CloseButton");
    EXPECT_FALSE(shown("RewardRoot/Panel2"));
    EXPECT_FALSE(S().BackButton_RewardGet);
}

TEST_F(QuestWindowTest, ADailyClaimIsTakenUntilTheNextReset) {
    openWindow([&] {
        S().DailyQuestTimeSave = "2024-05-06T08:00:00.000Z";
        S().DailyQuestNumber[eQuest_Search] = 7;
        S().GoldNumber = 0;
    });
    // Daily cell 5 is the exploration quest: 7 of 5.
    EXPECT_EQ(text(dailyCell(5) + "/Slider/NText"), "7/5");
    // 7 of 5 would be 1.4, so the bar stops at full while the text keeps the real count.
    EXPECT_FLOAT_EQ(at(dailyCell(5) + "/Slider/Fill")->getComponent<engine::Image>()->fillAmount(), 1);
    EXPECT_TRUE(interactable(dailyCell(5) + "/ItemBack"));
    EXPECT_FALSE(at(dailyCell(5) + "/Clear")->activeSelf());

    // Moving the clock by an hour shows that the claim stores the time it reads from the server,
    // not the one seeded at 08:00.
    clockAt("2024-05-06T13:00:00.000Z");
    click(dailyCell(5) + "/ItemBack");
    EXPECT_EQ(S().GoldNumber, 500);
    EXPECT_TRUE(S().DailyQuestRewardGetCheck[eQuest_Search]);
    // The first 16 characters reach to the minute, so seconds that pass while frames run do not
    // matter.
    EXPECT_EQ(S().DailyQuestTimeSave.substr(0, 16), "2024-05-06T13:00");
    EXPECT_EQ(saved(S().DailyQuestTimeSave_Key, std::string()), S().DailyQuestTimeSave);
    EXPECT_TRUE(at(dailyCell(5) + "/Clear")->activeSelf());
    EXPECT_FALSE(interactable(dailyCell(5) + "/ItemBack"));
    EXPECT_EQ(rewardCells(), std::vector<std::string>{"Gold 500"});
    frames(3);
    EXPECT_EQ(row()["DailyQuestRewardGetCheck"][eQuest_Search], true);
    EXPECT_EQ(row()["DailyQuestTimeSave"], S().DailyQuestTimeSave);
    EXPECT_EQ(row()["Gold"], 500);

    // The same day: opening again changes nothing.
    click("QuestRoot/#0/CloseButton");
    // Reopening the window must not clear the taken mark, because the stored time and the server
    // clock share a date.
    click("ETCGrid/#0");
    frames(2);
    EXPECT_TRUE(S().DailyQuestRewardGetCheck[eQuest_Search]);
    EXPECT_TRUE(at(dailyCell(5) + "/Clear")->activeSelf());
}

TEST_F(QuestWindowTest, ADailyClaimWithoutTheServerClockIsRefused) {
    openWindow([&] {
        S().DailyQuestTimeSave = "2024-05-06T08:00:00.000Z";
        S().DailyQuestNumber[eQuest_Search] = 5;
        S().GoldNumber = 0;
    });
    const int counter = S().PlayTimeNumber;
    // The claim's first service call is its clock read; with that lost, the press may neither pay
    // nor mark the quest.
    service().failNextCalls(1);
    click(dailyCell(5) + "/ItemBack");
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_EQ(S().GoldNumber, 0);
    EXPECT_FALSE(S().DailyQuestRewardGetCheck[eQuest_Search]);
    EXPECT_EQ(S().DailyQuestTimeSave, "2024-05-06T08:00:00.000Z");
    // An unchanged counter shows that the refused claim was not recorded as a change to the
    // player's data.
    EXPECT_EQ(S().PlayTimeNumber, counter);
    EXPECT_FALSE(shown("RewardRoot/Panel2"));
}

// The daily reset as the lobby's start runs it.
struct DailyResetTest : QuestWindowTest {
    // Seeds one taken quest with progress, one complete but unclaimed quest, and non-zero refill
    // counters, so a reset and a skipped reset leave clearly different states. The frames let the
    // clock read and the row update finish.
    void start(const std::string& stored) {
        lobby("quest-player", [&] {
            S().DailyQuestTimeSave = stored;
            S().DailyQuestRewardGetCheck[eQuest_MonsterKill] = true;
            S().DailyQuestNumber[eQuest_MonsterKill] = 150;
            S().DailyQuestNumber[eQuest_Search] = 7;  // complete, not claimed
            S().StaminaGoldBuyCount = {1, 2, 3, 4, 0};
            S().StaminaFreeBuyCount = {0, 1, 0, 1, 0};
        });
        frames(3);
    }
    // Compares the three places the state lives in: memory, the save file and the server row.
    // `now` is a time to the minute, matching the 16 characters taken from the stored one.
    void expectReset(const std::string& now) {
        EXPECT_EQ(S().DailyQuestTimeSave.substr(0, 16), now);
        EXPECT_FALSE(S().DailyQuestRewardGetCheck[eQuest_MonsterKill]);
        EXPECT_EQ(S().DailyQuestNumber[eQuest_MonsterKill], 0);
        EXPECT_EQ(S().DailyQuestNumber[eQuest_Search], 7) << "an unclaimed quest keeps its progress";
        EXPECT_EQ(S().StaminaGoldBuyCount, std::vector<int>(5, 0));
        EXPECT_EQ(S().StaminaFreeBuyCount, std::vector<int>(5, 0));
        EXPECT_EQ(saved(S().DailyQuestNumber_Key, std::vector<int>())[eQuest_MonsterKill], 0);
        EXPECT_EQ(saved(S().StaminaGoldBuyCount_Key, std::vector<int>()), std::vector<int>(5, 0));
        const json r = row();
        EXPECT_EQ(r["DailyQuestTimeSave"], S().DailyQuestTimeSave);
        EXPECT_EQ(r["DailyQuestNumber"][eQuest_MonsterKill], 0);
        EXPECT_EQ(r["DailyQuestNumber"][eQuest_Search], 7);
        EXPECT_EQ(r["DailyQuestRewardGetCheck"][eQuest_MonsterKill], false);
        // The two refill counters are stored in the row under names ending in "Key", unlike the
        // quest fields above.
        EXPECT_EQ(r["StaminaGoldBuyCountKey"], json::array({0, 0, 0, 0, 0}));
        EXPECT_EQ(r["StaminaFreeBuyCountKey"], json::array({0, 0, 0, 0, 0}));
        EXPECT_FALSE(overlayShown());
    }
    void expectUnchanged(const std::string& stored) {
        EXPECT_EQ(S().DailyQuestTimeSave, stored);
        EXPECT_TRUE(S().DailyQuestRewardGetCheck[eQuest_MonsterKill]);
        EXPECT_EQ(S().DailyQuestNumber[eQuest_MonsterKill], 150);
        // The refill counters belong to the same check as the quests, so a skipped reset must
        // leave them as well.
        EXPECT_EQ(S().StaminaGoldBuyCount, (std::vector<int>{1, 2, 3, 4, 0}));
        EXPECT_FALSE(overlayShown());
    }
};

TEST_F(DailyResetTest, ANewUtcDayReopensOnlyTakenQuestsAndClearsTheRefillCounters) {
    // Only 12.5 hours lie between this time and the clock, yet a reset is due: the UTC date
    // counts, not 24 elapsed hours.
    start("2024-05-05T23:30:00.000Z");
    expectReset("2024-05-06T12:00");
    EXPECT_EQ(logs("일일퀘스트초기화_성공로그"), 1);
}

TEST_F(DailyResetTest, TheFirstCheckAlwaysResets) {
    // An empty stored time stands for a player who was never checked; it must lead to a reset and
    // a valid time, not to a parsing failure.
    start("");
    expectReset("2024-05-06T12:00");
}

TEST_F(DailyResetTest, TheSameDayOrNoServerClockChangesNothing) {
    const std::string stored = "2024-05-06T00:30:00.000Z";
    start(stored);
    expectUnchanged(stored);
    EXPECT_EQ(logs("일일퀘스트초기화_성공로그"), 0);

    clockAt("2024-05-07T00:10:00.000Z");
    MainScene& main = *w->findObjectOfType<MainScene>();
    // A reset is due by date now, but the clock read fails, so the check has to leave the old time
    // in place; otherwise the retry on resume would find nothing to do.
    service().failNextCalls(1);
    main.DailyQuestCheckCode(0, 1);
    frames(3);
    expectUnchanged(stored);

    // The app comes back on the new day: the resume runs the check.
    main.onApplicationPause(true);
    main.onApplicationPause(false);
    frames(3);
    expectReset("2024-05-07T00:10");
}

TEST_F(DailyResetTest, AFailedUpdateKeepsTheResetAndRaisesTheChangeCounter) {
    start("2024-05-06T00:30:00.000Z");
    // Read after the start, whose check finds the same day and resets nothing, so the rise below
    // belongs to the failed update alone.
    const int counter = S().PlayTimeNumber;
    clockAt("2024-05-07T09:00:00.000Z");
    // The clock read passes, the row update fails.
    service().failCallsAfter(1, 1);
    w->findObjectOfType<MainScene>()->DailyQuestCheckCode(1, 1);
    frames(3);
    EXPECT_EQ(S().PlayTimeNumber, counter + 1);
    // The raised counter also has to be in the save file, so it is still there after a restart.
    EXPECT_EQ(saved(S().PlayTimeNumber_Key, 0), counter + 1);
    // The local reset is not rolled back when the server refuses the update; memory keeps the
    // reopened quest.
    EXPECT_FALSE(S().DailyQuestRewardGetCheck[eQuest_MonsterKill]);
    EXPECT_EQ(S().DailyQuestNumber[eQuest_MonsterKill], 0);
    // Only the row update was set to fail, so the log call that follows it still gets through.
    EXPECT_EQ(logs("일일퀘스트초기화_실패로그"), 1);
    EXPECT_FALSE(overlayShown());
}

}  // namespace
