// The stamina pools as the lobby shows them: the re-sync from the server clock, the countdown,
// the spend, and the refill panel.

#include "core/login/LoginFixture.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/rewards/ServerTimes.h"
#include "engine/ui/Button.h"
#include "lobby/shell/MainScene.h"

namespace {

using json = nlohmann::json;

// The tests work with two copies of a pool: the row on the service, and the lobby's own fields and
// texts. setRow changes only the row, so the lobby does not know of it until it reads the row
// again.
struct StaminaTest : login_test::LoginFixture {
    MainScene* main = nullptr;
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
    }
    // The account and its row have to exist before MainScene loads. `pools` goes into that row, so
    // the lobby starts out with those counts.
    MainScene& lobby(const json& pools = json::object()) {
        open(true);
        signUp("stamina-player");
        insertRow(pools);
        S().TutorialCount = 3;
        w->loadScene("MainScene");
        w.frames(2);
        main = w->findObjectOfType<MainScene>();
        return *main;
    }
    // The server's time moved by `deltaMs`, in the clock's own form.
    std::string at(int64_t deltaMs) {
        // The base is the service's time and not the machine's, because the pools are counted
        // against the service's clock.
        const int64_t now = *rewards::ParseServerTime(client().utcTime().json["utcTime"].get<std::string>());
        return rewards::FormatServerTime(now + deltaMs);
    }
    void setRow(const json& columns) { ASSERT_TRUE(client().updateMyRows("AllData", columns).success); }
    std::string text(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    }
    // The term of the short notice while it shows, else "".
    std::string simpleNotice() {
        NoticeSimple_Script* n = NoticeSimple_Script::Find(*w);
        if (!n || !n->gameObject()->activeSelf()) return "";
        auto* t = n->gameObject()->findChild("SubText")->getComponent<engine::LocalizedText>();
        return t ? t->term() : "";
    }
    engine::Button* button(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    // Pressing the stage button starts the re-sync, and the frames afterwards let its replies
    // arrive.
    void openStagePage() {
        button("NormalStageButton/Button")->onClick.invoke();
        w.frames(5);
    }
    static constexpr int64_t kHour = rewards::kMsPerHour;
};

// An hour is worth one point, up to 5. The elapsed 2 h 30 min give two points: the search pool
// goes from 3 to 5 and stops counting, with its time emptied, and the battle pool goes from 2 to
// 4.
TEST_F(StaminaTest, TheStagePageResyncsBothPoolsFromTheServerClock) {
    lobby();
    const std::string battleTime = at(-(2 * kHour + 30 * rewards::kMsPerMinute));
    setRow({{"StaminaSearch", 3}, {"StaminaSearchTime", battleTime}, {"StaminaBattle", 2}, {"StaminaBattleTime", battleTime}});
    openStagePage();

    EXPECT_EQ(text("StaminaViewRoot/StText"), "5 / 5") << "3 + 2 hours reaches the maximum";
    EXPECT_EQ(row()["StaminaSearch"], 5);
    EXPECT_EQ(row()["StaminaSearchTime"], "");
    EXPECT_FALSE(main->isInvoking("StaminaTimer"));
    EXPECT_EQ(text("StaminaViewRoot/StTimeText"), "");

    EXPECT_EQ(text("FStaminaViewRoot/StText"), "4 / 5");
    EXPECT_EQ(row()["StaminaBattle"], 4);
    // The time moves by the hours paid out and is not set to now. Otherwise the half hour already
    // waited would be lost, and the countdown below would start again from a full hour.
    EXPECT_EQ(row()["StaminaBattleTime"], *rewards::AddHours(battleTime, 2)) << "moved on by exactly 2 hours";
    EXPECT_TRUE(main->isInvoking("BattleStaminaTimer"));
    w.frames(60);
    EXPECT_EQ(text("FStaminaViewRoot/StTimeText"), "29:59");
    // The play button is usable again and its spinner gone once the re-sync is through.
    EXPECT_TRUE(button("FightStageBack/#0/PlayButton")->interactable());
    EXPECT_FALSE(w->findPath("FightStageBack/#0/PlayButton/LoadingCircle")->activeSelf());
}

TEST_F(StaminaTest, AResyncLeavesWhatItCannotCountFrom) {
    lobby();
    // Above the maximum: shown as it is, nothing written, no countdown. No time: only the time.
    setRow({{"StaminaSearch", 7}, {"StaminaSearchTime", "2020-01-01T00:00:00.000Z"}, {"StaminaBattle", 2},
            {"StaminaBattleTime", ""}});
    openStagePage();
    // The old start time would be worth far more than five points. That 7 stays shows that a pool
    // above the maximum is neither raised nor cut down to 5.
    EXPECT_EQ(text("StaminaViewRoot/StText"), "7 / 5");
    EXPECT_EQ(row()["StaminaSearch"], 7);
    EXPECT_EQ(row()["StaminaSearchTime"], "2020-01-01T00:00:00.000Z");
    EXPECT_FALSE(main->isInvoking("StaminaTimer"));
    EXPECT_EQ(row()["StaminaBattle"], 2);
    // With no start time there is nothing to count from, so the count stays at 2 and a time is
    // written for the next re-sync to use.
    EXPECT_NE(row()["StaminaBattleTime"], "");
    EXPECT_FALSE(main->isInvoking("BattleStaminaTimer")) << "the next re-sync starts it";
}

// The re-sync has read 2 and is about to write 2 + 2 = 4 when a spend lowers the row to 1. Writing
// 4 would give the spent point back, so it has to notice the change, read again and arrive at 1 +
// 2 = 3.
TEST_F(StaminaTest, AResyncThatMeetsASpendItDidNotSeeReadsAgain) {
    lobby();
    const std::string t = at(-(2 * kHour + 30 * rewards::kMsPerMinute));
    setRow({{"StaminaBattle", 2}, {"StaminaBattleTime", t}});
    const std::string key = row()["inDate"];
    main->StaminaTimerCal(1);
    w.frames(1);  // the clock's reply; the row is read now, its reply waits for the next frame
    ASSERT_TRUE(client().spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "").success);
    w.frames(8);
    EXPECT_EQ(row()["StaminaBattle"], 3) << "1 after the spend, + 2 hours: the spend is not lost";
    EXPECT_EQ(text("FStaminaViewRoot/StText"), "3 / 5");
}

// Pool numbers are 0 for search, 1 for battle and 2 for the world boss. The point comes from the
// re-sync reading the service's time, not from the countdown itself.
TEST_F(StaminaTest, ACountdownPassingZeroResyncsItsPoolTheWorldBossToo) {
    lobby();
    // 59 min 30 s elapsed: the countdown shows 00:30 and re-syncs once it has passed zero.
    const std::string t = at(-(59 * rewards::kMsPerMinute + 30 * rewards::kMsPerSecond));
    setRow({{"StaminaWorldBoss", 1}, {"StaminaWorldBossTime", t}});
    main->StaminaTimerCal(2);
    w.frames(4);
    ASSERT_TRUE(main->isInvoking("WorldBossStaminaTimer"));
    EXPECT_EQ(row()["StaminaWorldBoss"], 1);
    // 30 s are left on the countdown. The clock is moved on by 31 s and 32 s worth of frames are
    // run, so the countdown has passed zero and the hour is complete when the re-sync counts.
    w->device().setClockOffsetMs(w->device().clockOffsetMs() + 31 * rewards::kMsPerSecond);
    w.frames(60 * 32);
    EXPECT_EQ(row()["StaminaWorldBoss"], 2);
    EXPECT_EQ(row()["StaminaWorldBossTime"], *rewards::AddHours(t, 1));
    EXPECT_TRUE(main->isInvoking("WorldBossStaminaTimer")) << "the next point's countdown";
}

// A full pool holds no start time, so the spend that takes it from 5 to 4 also has to write one,
// or the missing point would not come back. The time is the service's, hence not earlier than the
// one read before.
TEST_F(StaminaTest, ASpendTakesOnePointAndAFullPoolCountsFromIt) {
    lobby();
    const std::string before = at(0);
    main->StaminaUserCal(0);
    w.frames(4);
    EXPECT_EQ(row()["StaminaSearch"], 4);
    const std::string time = row()["StaminaSearchTime"];
    ASSERT_TRUE(rewards::ParseServerTime(time));
    EXPECT_GE(*rewards::ParseServerTime(time), *rewards::ParseServerTime(before));
    EXPECT_EQ(main->StaminaUserCalNum, 4);
    EXPECT_EQ(S().MainQuestNumber[5], 1) << "a search counts once";
}

// The spend is given up at whichever step fails, with the row, the lobby's count and the search
// button as they were. Only the lack of points is told to the player by the short notice.
TEST_F(StaminaTest, ASpendThatCannotGoOnChangesNothing) {
    struct Case {
        const char* name;
        int count;
        int passBeforeFailure;  // service calls that go through before one fails, -1 for none
        const char* notice;
        int after;
    };
    // The spend's calls: the row read, the clock read (full pool), the guarded spend.
    const Case cases[] = {
        {"no point left", 0, -1, "스태미너부족", 0},
        {"the row cannot be read", 3, 0, "", 3},
        {"the clock cannot be read", 5, 1, "", 5},
        {"the spend fails", 5, 2, "", 5},
    };
    lobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A full pool gets an empty time, which is what makes the spend read the clock as its
        // second call. The half hour in the other cases is too short to bring a point.
        setRow({{"StaminaSearch", c.count}, {"StaminaSearchTime", c.count == 5 ? "" : at(-kHour / 2)}});
        // Armed after setRow, whose own call would otherwise use up the count.
        if (c.passBeforeFailure >= 0) service().failCallsAfter(c.passBeforeFailure, 1);
        main->StaminaUserCal(0);
        w.frames(4);
        EXPECT_EQ(row()["StaminaSearch"], c.after);
        EXPECT_EQ(simpleNotice(), c.notice);
        // When the row could not be read, the lobby has not learnt of the count set behind its
        // back, so its copy is not compared.
        if (c.passBeforeFailure != 0) EXPECT_EQ(main->StaminaSearch, c.after) << "the lobby's copy";
        EXPECT_TRUE(button("SearchInfoView/#0/SearchStartButton") == nullptr ||
                    button("SearchInfoView/#0/SearchStartButton")->interactable());
        // Gives the short notice time to disappear, since the next case expects none.
        w.frames(120);
    }
}

// No frame runs between the two presses, so the second comes before the first has its reply. It
// must find the point gone instead of taking the pool to -1, and the quest must count one search.
TEST_F(StaminaTest, TwoPressesOnTheLastPointSpendItOnce) {
    lobby({{"StaminaSearch", 1}});
    setRow({{"StaminaSearch", 1}, {"StaminaSearchTime", at(-kHour / 2)}});
    main->StaminaUserCal(0);
    main->StaminaUserCal(0);
    w.frames(6);
    EXPECT_EQ(row()["StaminaSearch"], 0);
    EXPECT_EQ(simpleNotice(), "스태미너부족");
    EXPECT_EQ(S().MainQuestNumber[5], 1);
}

// The panel is drawn from the lobby's own copies, so these tests set StaminaSearch, StaminaBattle
// and GoldNumber directly. The refill itself works on the row, and a test that presses a button
// has to set both.
struct RefillTest : StaminaTest {
    void openPanel(int pool) {
        main->StaminaPlusButtonTouch(pool, 1);
        w.frames(1);
    }
    engine::GameObject* gold() { return w->findPath("StamiaPlusRoot/#0/ButtonContent/GoldButton"); }
    engine::GameObject* free() { return w->findPath("StamiaPlusRoot/#0/ButtonContent/FreeButton"); }
    bool on(engine::GameObject* b) { return b->getComponent<engine::Button>()->interactable(); }
    std::string label(engine::GameObject* b, const char* child) {
        return b->findChild(child)->getComponent<engine::Text>()->text();
    }
    engine::Color colour(engine::GameObject* b, const char* child) {
        return b->findChild(child)->getComponent<engine::Text>()->color();
    }
};

// Each reason to block a button is tried alone. 999 gold against a price of 1000 blocks only the
// gold button.
TEST_F(RefillTest, ThePanelShowsPriceLimitsAndAFullPool) {
    lobby();
    main->StaminaBattle = 3;
    S().GoldNumber = 999;
    openPanel(1);
    EXPECT_EQ(label(gold(), "PriceText"), "1000/999");
    EXPECT_EQ(colour(gold(), "PriceText"), main->LimitColorRed);
    EXPECT_FALSE(on(gold()));
    EXPECT_TRUE(on(free()));
    EXPECT_EQ(S().BackButtonState, eMain_StaminaPlus);
    EXPECT_TRUE(w->findPath("StamiaPlusRoot/#0/ItemRoot/#1")->activeSelf());
    EXPECT_FALSE(w->findPath("StamiaPlusRoot/#0/ItemRoot/#0")->activeSelf());

    // There is enough gold now, so the limit of five alone blocks the button. The counts are kept
    // by pool number, which is why pool 0 still shows 0/5 and can be bought.
    S().GoldNumber = 5000;
    S().StaminaGoldBuyCount = {0, 5, 0, 0, 0};
    openPanel(1);
    EXPECT_EQ(label(gold(), "LimitText"), "(5/5)");
    EXPECT_EQ(colour(gold(), "LimitText"), main->LimitColorRed);
    EXPECT_FALSE(on(gold()));
    main->StaminaSearch = 2;
    openPanel(0);
    EXPECT_EQ(label(gold(), "LimitText"), "(0/5)");
    EXPECT_EQ(colour(gold(), "LimitText"), main->LimitColorBlue);
    EXPECT_TRUE(on(gold())) << "another pool's limit";

    // A full pool blocks the free button too, as there is no room for a point.
    main->StaminaSearch = 5;
    openPanel(0);
    EXPECT_FALSE(on(gold()));
    EXPECT_FALSE(on(free()));
}

// The point is added on the service first; gold and count follow only after that has succeeded.
// One refill takes the pool from 4 to 5 and the gold from 5230 to 4230, in memory and in the row.
TEST_F(RefillTest, AGoldRefillAddsThePointThenChargesAndCounts) {
    lobby();
    setRow({{"StaminaBattle", 4}, {"StaminaBattleTime", at(-kHour / 2)}});
    main->StaminaBattle = 4;
    S().GoldNumber = 5230;
    openPanel(1);
    gold()->getComponent<engine::Button>()->onClick.invoke();
    w.frames(5);
    EXPECT_EQ(row()["StaminaBattle"], 5);
    EXPECT_EQ(S().GoldNumber, 4230);
    EXPECT_EQ(row()["Gold"], 4230);
    EXPECT_EQ(S().StaminaGoldBuyCount[1], 1);
    EXPECT_EQ(row()["StaminaGoldBuyCountKey"], json({0, 1, 0, 0, 0}));
    EXPECT_EQ(text("FStaminaViewRoot/StText"), "5 / 5");
    // The pool is full now, so its countdown has to go along with the missing point.
    EXPECT_EQ(text("FStaminaViewRoot/StTimeText"), "");
    EXPECT_FALSE(on(gold())) << "the pool is full now";
    EXPECT_FALSE(on(free()));
    EXPECT_TRUE(w->findPath("RewardRoot/Panel2")->activeSelf());
    engine::GameObject* grid = w->findPath("RewardRoot/Panel2/#0/RewardGrid");
    ASSERT_EQ(grid->childCount(), 1u);
    EXPECT_TRUE(grid->child(0)->find("ItemIcon/FightStamina")->activeSelf());
    EXPECT_FALSE(overlayShown());
}

// The first press only opens the confirm window; the point comes with the button inside it. The
// pool goes from 2 to 3 and the free count of that pool rises, while gold and the gold count stay.
TEST_F(RefillTest, AFreeRefillIsGrantedAtTheConfirmAndCountsAsFree) {
    lobby();
    setRow({{"StaminaSearch", 2}, {"StaminaSearchTime", at(-kHour / 2)}});
    main->StaminaSearch = 2;
    S().GoldNumber = 5000;
    openPanel(0);
    free()->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(w->findPath("StamiaPlusRoot/#0/AdsWindow")->activeSelf());
    EXPECT_EQ(S().BackButtonState, eMain_StaminaPlus_Ads);
    w->findPath("StamiaPlusRoot/#0/AdsWindow/BuyContent/FreeButton")->getComponent<engine::Button>()->onClick.invoke();
    w.frames(5);
    EXPECT_EQ(row()["StaminaSearch"], 3);
    EXPECT_EQ(text("StaminaViewRoot/StText"), "3 / 5");
    EXPECT_TRUE(main->isInvoking("StaminaTimer")) << "the countdown goes on";
    EXPECT_EQ(S().GoldNumber, 5000);
    EXPECT_EQ(S().StaminaFreeBuyCount[0], 1);
    EXPECT_EQ(S().StaminaGoldBuyCount[0], 0);
}

// Two ways to get no point. A refusal because the pool is already full refreshes the panel without
// a notice, while a failed call reports the lost connection. In both the gold and the buy count
// stay and the overlay is taken down.
TEST_F(RefillTest, ARefusedOrFailedAdditionChargesNothing) {
    lobby();
    S().GoldNumber = 5000;
    // The lobby thinks 4, the server already holds 5: refused, the panel refreshed from a re-sync.
    setRow({{"StaminaBattle", 5}, {"StaminaBattleTime", ""}});
    main->StaminaBattle = 4;
    openPanel(1);
    gold()->getComponent<engine::Button>()->onClick.invoke();
    w.frames(6);
    EXPECT_EQ(row()["StaminaBattle"], 5);
    EXPECT_EQ(S().GoldNumber, 5000);
    EXPECT_EQ(S().StaminaGoldBuyCount[1], 0);
    // The button is off because the re-sync has replaced the lobby's 4 with the 5 from the row.
    EXPECT_FALSE(on(gold()));
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(notice(), -1);

    setRow({{"StaminaBattle", 2}});
    main->StaminaBattle = 2;
    openPanel(1);
    service().failCallsAfter(1, 1);  // the row is read, the addition fails
    gold()->getComponent<engine::Button>()->onClick.invoke();
    w.frames(4);
    EXPECT_EQ(row()["StaminaBattle"], 2);
    EXPECT_EQ(S().GoldNumber, 5000);
    EXPECT_EQ(S().StaminaGoldBuyCount[1], 0);
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_FALSE(overlayShown());
}

}  // namespace
