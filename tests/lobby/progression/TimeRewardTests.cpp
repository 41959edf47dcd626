// The idle reward box as the player uses it: the rates shown, a settlement on opening, the caps
// and the claim.

#include "core/login/LoginFixture.h"
#include "core/rewards/ServerTimes.h"
#include "core/rewards/TimeRewards.h"
#include "engine/ui/Button.h"
#include "lobby/shell/MainScene.h"

namespace {

using json = nlohmann::json;

// Drives the idle reward box through the lobby scene and compares the TimeRewards row with what
// the player sees and owns. SetUp signs a player up and loads the scene; a test then seeds the
// row, may set an hourly base rate, and presses the box and claim buttons. Opening settles elapsed
// time into the row and reads it back, and the claim pays from the amounts read. Seeding and
// injected failures must therefore come before the press they are meant to affect.
struct TimeRewardTest : login_test::LoginFixture {
    MainScene* main = nullptr;
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
        open(true);
        signUp("idle-player");
        insertRow({});
        S().TutorialCount = 3;
        w->loadScene("MainScene");
        w.frames(2);
        main = w->findObjectOfType<MainScene>();
    }
    // The offset is taken from the service's clock, not the machine's. This makes a service call
    // of its own, so use it before arming a failure.
    std::string at(int64_t deltaMs) {
        const int64_t now = *rewards::ParseServerTime(client().utcTime().json["utcTime"].get<std::string>());
        return rewards::FormatServerTime(now + deltaMs);
    }
    // The changes overwrite columns of a default row. A failed assertion leaves only this helper;
    // the calling test carries on.
    void rewardsRow(const json& changes) {
        json cols = json(rewards::NewTimeRewardsRow());
        cols.update(changes);
        ASSERT_TRUE(client().insert("TimeRewards", cols).success);
    }
    json rewardsRowNow() {
        json rows = client().getMyRows("TimeRewards", 1).flatRows();
        return rows.empty() ? json() : rows[0];
    }
    std::string rowText(int row, const char* child) {
        return w->findPath("GetItemBack/#" + std::to_string(row) + "/" + child)->getComponent<engine::Text>()->text();
    }
    void openBox() {
        w->find("BoxItemGetButton")->getComponent<engine::Button>()->onClick.invoke();
        w.frames(5);
    }
    void claim() {
        w->findPath("GetTimeItemRoot/#0/GetButton")->getComponent<engine::Button>()->onClick.invoke();
        w.frames(4);
    }
};

TEST_F(TimeRewardTest, RatesShowOneAndAHalfTimesTheBaseWithTheBonusInBrackets) {
    main->GoldTimeReward = 10;
    main->GemTimeReward = 7;
    main->GetTimeItemView();
    EXPECT_EQ(rowText(0, "NTextPlus"), "+15 (+5)");
    // Base 7 gives a bonus of 3.5 and a total of 10.5; the total is shown rounded down while the
    // bonus keeps its half.
    EXPECT_EQ(rowText(1, "NTextPlus"), "+10 (+3.5)");
    EXPECT_EQ(rowText(1, "NText"), "0 / 300");
}

TEST_F(TimeRewardTest, OpeningTheBoxSettlesWholeHoursIntoTheRow) {
    const std::string since = at(-(3 * rewards::kMsPerHour + 20 * rewards::kMsPerMinute));
    rewardsRow({{"RwdGetTime_Gold", since}, {"Gold", 2990}, {"HCoin", 3.5}});
    main->GoldTimeReward = 8;
    openBox();
    EXPECT_TRUE(w->findPath("GetTimeItemRoot/#0")->activeSelf());
    EXPECT_EQ(S().BackButtonState, eMain_TimeReward);
    json row = rewardsRowNow();
    // Base 8 earns 12 an hour with the bonus, so three whole hours add 36 to 2990.
    EXPECT_DOUBLE_EQ(row["Gold"].get<double>(), 3026);
    EXPECT_EQ(row["RwdGetTime_Gold"], *rewards::AddHours(since, 3)) << "the 20 minutes keep counting";
    EXPECT_EQ(rowText(0, "NText"), "3026 / 6000");
    EXPECT_EQ(rowText(3, "NText"), "3 / 400") << "stored honor coins are kept";
    EXPECT_FALSE(overlayShown());
}

TEST_F(TimeRewardTest, TheClaimPaysTheCappedAmountsAndEmptiesTheRow) {
    rewardsRow({{"Gold", 7000}, {"HCoin", 22.5}});
    const int gold = S().GoldNumber, honor = S().HonorCoinNumber;
    openBox();
    EXPECT_EQ(rowText(0, "NText"), "6000 / 6000");
    EXPECT_EQ(rowText(3, "NText"), "22 / 400");
    claim();
    EXPECT_EQ(S().GoldNumber, gold + 6000) << "the rest above the cap is lost";
    // The stored 22.5 pays 22 and the row then drops to 0, so the half coin does not carry over.
    EXPECT_EQ(S().HonorCoinNumber, honor + 22);
    EXPECT_EQ(rewardsRowNow()["Gold"], 0);
    EXPECT_EQ(rewardsRowNow()["HCoin"], 0);
    EXPECT_EQ(row()["Gold"], gold + 6000) << "the currencies reach the player's row";
    EXPECT_EQ(rowText(0, "NText"), "0 / 6000");
    EXPECT_EQ(w->findPath("RewardRoot/Panel2/#0/RewardGrid")->childCount(), 2u);
    claim();
    EXPECT_EQ(S().GoldNumber, gold + 6000) << "nothing left to claim";
}

TEST_F(TimeRewardTest, NothingIsPaidWithoutAFreshReadOrWhenTheClaimFails) {
    rewardsRow({{"Gold", 500}});
    const int gold = S().GoldNumber;
    service().failCallsAfter(3, 1);  // clock, read and settlement go through; the read back fails
    openBox();
    EXPECT_EQ(rowText(0, "NText"), "0 / 6000");
    claim();
    EXPECT_EQ(S().GoldNumber, gold) << "the amounts were never read back in this opening";

    openBox();
    EXPECT_EQ(rowText(0, "NText"), "500 / 6000");
    // Armed after the opening has finished its calls, so the failure hits the claim. The row and
    // the shown amount must survive it for the retry.
    service().failNextCalls(1);
    claim();
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(rewardsRowNow()["Gold"], 500);
    EXPECT_EQ(rowText(0, "NText"), "500 / 6000");
    claim();
    EXPECT_EQ(S().GoldNumber, gold + 500) << "the claim can be pressed again";
}

TEST_F(TimeRewardTest, WithoutTheServerClockTheBoxWritesNothing) {
    rewardsRow({{"RwdGetTime_Gold", at(-5 * rewards::kMsPerHour)}, {"Gold", 1}});
    const json before = rewardsRowNow();
    main->GoldTimeReward = 8;
    service().failNextCalls(1);
    // Five hours are due, which at base 8 would add 60 gold, so an unchanged row proves that no
    // settlement ran.
    openBox();
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_EQ(rewardsRowNow(), before);
    EXPECT_FALSE(overlayShown());
}

TEST_F(TimeRewardTest, TheFirstOpeningMakesTheRowWithNothingToClaim) {
    openBox();
    const json row = rewardsRowNow();
    // The helper returns a null value when there is no row, so this stops the test before the
    // columns are read.
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["Score15"], 0);
    EXPECT_EQ(row["RwdGetTime_Gold"], "");
    EXPECT_EQ(rowText(0, "NText"), "0 / 6000");
    EXPECT_FALSE(overlayShown());
}

}  // namespace
