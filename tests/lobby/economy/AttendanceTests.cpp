// Attendance: once per UTC day the next day of the 30-day cycle, its reward, the login quests
// and the whole row written; the calendar's marks and the dot.

#include "lobby/economy/EconomyFixture.h"
#include "platform/server/Clock.h"

namespace {

using economy_test::EconomyFixture;

// Starts the lobby at a chosen point of the attendance cycle and reads the calendar back by child
// index. enter() has to run first, because it sets the clock and the scene pointer that the tests
// use.
struct AttendanceTest : EconomyFixture {
    // Points into the running scene, so it has to be set again by enter() after a restart.
    MainScene* main = nullptr;
    // Moves the device's clock, which the server reads, to a UTC time.
    void clock(const std::string& utc) {
        int64_t ms = 0;
        // A failed ASSERT leaves only this helper, which therefore has to return void; the calling
        // test goes on.
        ASSERT_TRUE(platform::server::parseUtc(utc, ms)) << utc;
        engine::Device& device = w->device();
        // nowMs() already contains the current offset, so only the difference is added. With
        // offset 1000, now 5000 and target 9000 the new offset is 5000. The clock keeps running
        // from there.
        device.setClockOffsetMs(device.clockOffsetMs() + (ms - device.nowMs()));
    }
    MainScene& enter(int taken, const std::string& lastClaim) {
        clock("2024-05-06T12:00:00.000Z");
        // The attendance state is written in the callback, since the scene is already up when
        // lobby() returns.
        main = &lobby([&] {
            S().AttendanceNumber = taken;
            S().AttendanceTime = lastClaim;
        });
        return *main;
    }
    // Cells count from 0, so cell 0 is day 1 and cell 29 is day 30.
    engine::GameObject* cell(int i) { return w->findPath("AttendanceRoot/#0/Grid/#" + std::to_string(i)); }
    bool mark(int i, const char* part) { return cell(i)->findChild(part)->activeSelf(); }
    // Lists the cells whose named part is active, in ascending order. The calendar must already
    // have its 30 cells, because cell() is used without a null check.
    std::vector<int> marked(const char* part) {
        std::vector<int> out;
        for (int i = 0; i < 30; ++i)
            if (mark(i, part)) out.push_back(i);
        return out;
    }
    bool dot() { return shown("ETCGrid/#2/NoticeDot"); }
    void press(int i) { tap("AttendanceRoot/#0/Grid/#" + std::to_string(i)); }
    // Main and daily count of the login quest, then the same two for the premium login quest.
    std::array<int, 4> loginQuests() {
        return {S().MainQuestNumber[eQuest_Login], S().DailyQuestNumber[eQuest_Login],
                S().MainQuestNumber[eQuest_PremiumLogin], S().DailyQuestNumber[eQuest_PremiumLogin]};
    }
};

TEST_F(AttendanceTest, TheFirstDayIsOpenAtTheFirstStartAndItsClaimBooksTheFirstRow) {
    enter(0, "");
    EXPECT_TRUE(dot());
    tap("ETCGrid/#2");
    EXPECT_EQ(S().BackButtonState, eMain_Attendance);
    ASSERT_EQ(w->findPath("AttendanceRoot/#0/Grid")->childCount(), 30u);
    EXPECT_EQ(text("AttendanceRoot/#0/Grid/#0/DayNumberText"), "DAY 1");
    EXPECT_EQ(icon(cell(0)->findChild("ItemIcon")), main->Attendance_ItemName[0]);
    // Every fifth day has this background: indices 4 to 29 are days 5 to 30.
    EXPECT_EQ(marked("back2"), (std::vector<int>{4, 9, 14, 19, 24, 29}));
    EXPECT_EQ(marked("TodayEffect"), (std::vector<int>{0}));
    EXPECT_TRUE(marked("Clear").empty());

    const std::string item = main->Attendance_ItemName[0];
    const int count = main->Attendance_Count[0];
    // The gold comparison below only holds if day 1 pays gold, so another item in the table stops
    // the test here.
    ASSERT_EQ(item, "Gold");
    const int gold = S().GoldNumber;
    press(0);
    EXPECT_EQ(S().AttendanceNumber, 1);
    // Only the part down to the minute is compared, as the clock runs on between setting it and
    // claiming.
    EXPECT_EQ(S().AttendanceTime.substr(0, 16), "2024-05-06T12:00") << "the server's time of the claim";
    EXPECT_EQ(saved(S().AttendanceNumber_Key), 1);
    EXPECT_EQ(S().GoldNumber, gold + count);
    EXPECT_EQ(marked("Clear"), (std::vector<int>{0}));
    EXPECT_FALSE(dot());
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Gold " + std::to_string(count)}));
    EXPECT_EQ(loginQuests(), (std::array<int, 4>{1, 1, 1, 1}));
    // The whole row, at once.
    EXPECT_EQ(row()["AttendanceNumber"], 1);
    EXPECT_EQ(row()["Gold"], gold + count);
    EXPECT_FALSE(overlayShown());
}

TEST_F(AttendanceTest, ASecondPressOnTheSameUtcDayBooksNothing) {
    enter(0, "");
    tap("ETCGrid/#2");
    press(0);
    const int gold = S().GoldNumber;
    // Almost twelve hours after the claim, but still the same UTC date.
    clock("2024-05-06T23:59:00.000Z");
    press(1);
    press(0);
    // Closing and reopening the page must not open the next day either.
    main->AttendanceCloseButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    tap("ETCGrid/#2");
    press(1);
    EXPECT_EQ(S().AttendanceNumber, 1);
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(loginQuests(), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(marked("TodayEffect"), (std::vector<int>{0})) << "today's day keeps its mark";
    EXPECT_FALSE(dot());

    // Past midnight UTC the next day opens.
    clock("2024-05-07T00:01:00.000Z");
    // The page is reopened so that it looks at the new date. Only 12 hours and a minute have
    // passed since the claim: the date decides, not a 24-hour wait.
    main->AttendanceCloseButtonTouch();
    tap("ETCGrid/#2");
    EXPECT_TRUE(dot());
    EXPECT_EQ(marked("TodayEffect"), (std::vector<int>{0, 1}));
    press(1);
    EXPECT_EQ(S().AttendanceNumber, 2);
    EXPECT_EQ(marked("Clear"), (std::vector<int>{0, 1}));
}

TEST_F(AttendanceTest, TheCycleRunsToThirtyAndStartsAgainAtDayOne) {
    // taken is the stored number of claims, due the index of the cell that pays next, after the
    // number stored once it is claimed. After 30 claims the next one pays cell 0 and stores 1.
    const struct {
        int taken;
        int due;
        int after;
    } cases[] = {{29, 29, 30}, {30, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        // The last claim lies on the day before the test clock, so a day is due in both cases.
        enter(c.taken, "2024-05-05T12:00:00.000Z");
        tap("ETCGrid/#2");
        if (c.taken == 30) {
            EXPECT_TRUE(marked("Clear").empty()) << "a new cycle clears the calendar";
            EXPECT_EQ(marked("TodayEffect"), (std::vector<int>{0}));
        } else {
            EXPECT_EQ(marked("Clear").size(), size_t(c.taken));
        }
        const std::string item = main->Attendance_ItemName[size_t(c.due)];
        press(c.due);
        EXPECT_EQ(S().AttendanceNumber, c.after);
        EXPECT_TRUE(mark(c.due, "Clear"));
        EXPECT_EQ(rewardCells(), (std::vector<std::string>{item + " " + std::to_string(main->Attendance_Count[size_t(c.due)])}));
        restart();
    }
}

TEST_F(AttendanceTest, ADayNotDueOnlyShowsItsNameAndAClockFailureBooksNothing) {
    // With three days taken, cell 3 is the one due and cell 6 is still ahead.
    enter(3, "2024-05-05T12:00:00.000Z");
    tap("ETCGrid/#2");
    const int gold = S().GoldNumber, gem = S().GemNumber;
    press(6);  // day 7 pays tokens
    engine::GameObject* name = cell(6)->findChild("ItemNameRoot");
    EXPECT_EQ(term(name->findChild("ItemNameText")), "토큰");
    // The label is fully open after 0.3 s and folded away again 1.6 s after the press.
    seconds(0.3);
    EXPECT_FLOAT_EQ(name->localScale().y, 1.0f);
    seconds(1.3);
    EXPECT_FLOAT_EQ(name->localScale().y, 0.0f);
    EXPECT_EQ(S().AttendanceNumber, 3);

    service().failNextCalls(1);  // the clock read of the press
    press(3);
    EXPECT_EQ(S().AttendanceNumber, 3);
    EXPECT_FALSE(main->AttendanceCheck);
    // The service answers again, but the failed read left AttendanceCheck false, so the press on
    // the due cell is still refused.
    press(3);
    EXPECT_EQ(S().AttendanceNumber, 3) << "the day waits for the next check";
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(S().GemNumber, gem);
    EXPECT_TRUE(dot());
}

TEST_F(AttendanceTest, EachItemOfTheCalendarHasItsNameAndOthersNone) {
    enter(0, "");
    tap("ETCGrid/#2");
    const std::pair<const char*, const char*> names[] = {
        {"Gold", "골드"},
        {"Gem", "보석"},
        {"Token", "토큰"},
        {"NormalHeroTicket", "일반영웅소환권"},
        {"NormalArtifactStone", "일반아티팩트소환석"},
        {"LegendHeroTicket", "전설영웅소환권"},
        {"LegendArtifactStone", "전설아티팩트소환석"},
        {"HonorCoin", ""},
    };
    // Cell 10 is only a carrier: its item code is replaced on each pass and the name button is
    // called directly, with the page already open.
    for (const auto& [code, termName] : names) {
        main->Attendance_ItemName[10] = code;
        main->AttendanceItemNameViewButtonTouch(10);
        EXPECT_EQ(term(cell(10)->find("ItemNameRoot/ItemNameText")), termName) << code;
    }
}

}  // namespace
