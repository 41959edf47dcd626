// The first clear's idle settlement against the embedded service.
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "core/GameEnums.h"
#include "core/rewards/TimeRewards.h"
#include "core/server/GameServer.h"
#include "platform/server/Client.h"

using nlohmann::json;

namespace {

// Signs a new player up before a battle is entered, so the idle row is read and written under an
// account of its own.
struct IdleFixture : BattleFixture {
    IdleFixture() {
        EXPECT_TRUE(client().initialize().success);
        EXPECT_TRUE(client().customSignUp("a", "a-long-enough-password").success);
    }
    platform::server::Client& client() { return w->service<GameServer>().client(); }
    // Built on the device clock, the one the test later compares with; a negative offset lies in
    // the past, so -3 * kHour is three hours ago.
    std::string At(int64_t offsetMs) { return platform::server::formatUtc(w->device().nowMs() + offsetMs); }
    // Gives null when the player has no row, which lets a test tell a missing row from one with
    // empty values.
    json Row() {
        json rows = client().getMyRows("TimeRewards").flatRows();
        return rows.empty() ? json() : rows[0];
    }
    // Clears stage 1-3 for the first time, with 1-1 and 1-2 cleared before.
    void FirstClear() {
        GameScene* g = enterNormal(1, 3);
        // ASSERT returns from the function it stands in, so a failure here ends this helper but
        // not the calling test.
        ASSERT_NE(g, nullptr);
        // Stage 1-3 is already flagged as cleared when the settlement starts, so the settlement
        // itself must keep that stage's rate out of the hours gone by.
        for (int st = 1; st <= 3; ++st) S().N_StageClearCheck[1][st] = true;
        g->StageClearTimeRewardGet();
        w.frames(4);
    }
};

constexpr int64_t kHour = 3'600'000;

}  // namespace

TEST(StageEndIdleSettlement, FlaggedCurrenciesAtTheRatesBeforeTheClear) {
    IdleFixture f;
    Singleton& s = f.S();
    // Stage 1-3 pays gold and tokens per hour, no gems; 1-1 and 1-2 pay gold only.
    ASSERT_GT(s.StageRewardNum_First[eItem_GoldTime][1][3], 0);
    ASSERT_GT(s.StageRewardNum_First[eItem_TokenTime][1][3], 0);
    ASSERT_EQ(s.StageRewardNum_First[eItem_GemTime][1][3], 0);
    const int goldBefore = s.StageRewardNum_First[eItem_GoldTime][1][1] + s.StageRewardNum_First[eItem_GoldTime][1][2];

    json row = json::parse(rewards::NewTimeRewardsRow().dump());
    row["RwdGetTime_Gold"] = f.At(-3 * kHour);
    row["Gold"] = 1.5;
    row["RwdGetTime_Gem"] = f.At(-3 * kHour);
    row["Gem"] = 5;
    // 0.125 has an exact binary form, so it is a true half at two decimals and shows which way
    // halves go.
    row["Token"] = 0.125;  // "" time: nothing accrued, the amount only rounded
    ASSERT_TRUE(f.client().insert("TimeRewards", row).success);
    // Copied now to compare the stored text exactly; a time rewritten with an equal meaning but
    // another form would fail.
    const std::string gemTime = row["RwdGetTime_Gem"];

    f.FirstClear();
    json after = f.Row();
    // Three hours at the rates of 1-1 and 1-2 on top of the stored 1.5. Had the rate of 1-3 been
    // counted as well, the sum would be larger, since that rate was checked to be above 0.
    EXPECT_DOUBLE_EQ(after["Gold"].get<double>(), 1.5 + 3 * goldBefore) << "the new stage's rate starts now";
    EXPECT_EQ(after["Token"], 0.12) << "an empty time is no time: two decimals, half to even, of the stored amount";
    EXPECT_EQ(after["Gem"], 5) << "a currency the stage does not pay is left";
    EXPECT_EQ(after["RwdGetTime_Gem"], gemTime);
    int64_t gold = 0, token = 0, now = 0;
    ASSERT_TRUE(platform::server::parseUtc(after["RwdGetTime_Gold"], gold));
    ASSERT_TRUE(platform::server::parseUtc(after["RwdGetTime_Token"], token));
    now = f.w->device().nowMs();
    EXPECT_NEAR(static_cast<double>(gold), static_cast<double>(now), 60'000.0);
    EXPECT_EQ(after["RwdGetTime_Gold"], after["RwdGetTime_Token"]) << "both moved to the same now";
}

TEST(StageEndIdleSettlement, AMissingRowIsCreatedAndSettledOnce) {
    IdleFixture f;
    f.FirstClear();
    json row = f.Row();
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["Gold"], 0);
    EXPECT_EQ(row["Token"], 0);
    EXPECT_FALSE(row["RwdGetTime_Gold"].get<std::string>().empty()) << "the clock starts at the clear";
    EXPECT_EQ(row["RwdGetTime_Gem"], "");
    // Asks for up to 10 rows, because Row() returns just the first and would not show a duplicate.
    EXPECT_EQ(f.client().getMyRows("TimeRewards", 10).flatRows().size(), 1u);
}

TEST(StageEndIdleSettlement, WithoutTheClockTheRowIsMadeButNothingSettled) {
    IdleFixture f;
    GameScene* g = f.enterNormal(1, 3);
    f.S().N_StageClearCheck[1][3] = true;
    // Armed after the battle is entered, so that no call made on the way in uses up the single
    // failure.
    f.w->service<GameServer>().failNextCalls(1);  // the clock read
    g->StageClearTimeRewardGet();
    f.w.frames(4);
    json row = f.Row();
    ASSERT_FALSE(row.is_null());
    EXPECT_EQ(row["RwdGetTime_Gold"], "");
    EXPECT_EQ(row["Gold"], 0);
}

TEST(StageEndIdleSettlement, TimeSpansReadBothServerTimeForms) {
    // The added hours move the stored time forward: 10:30 plus 1 h is 11:30, which leaves 30 of
    // the 90 minutes until 12:00. An empty or unreadable time gives 0, but a time ahead of now
    // gives a negative span, so callers cannot count on a result of 0 or more.
    struct Case {
        const char *stored, *now;
        int addHours;
        long long ms;
    } cases[] = {
        {"", "2024-05-06T12:00:00.000Z", 0, 0},                                          // never settled
        {"2024-05-06T10:30:00.000Z", "2024-05-06T12:00:00.000Z", 0, 90 * 60'000LL},       // the fixed form
        {"2024-05-06T10:30:00Z", "2024-05-06T12:00:00.250Z", 0, 90 * 60'000LL + 250},    // the clock's text
        {"2024-05-06T10:30:00.000Z", "2024-05-06T12:00:00.000Z", 1, 30 * 60'000LL},       // plus whole hours
        {"2024-05-06T13:00:00.000Z", "2024-05-06T12:00:00.000Z", 0, -60 * 60'000LL},      // ahead of now
        {"not a time", "2024-05-06T12:00:00.000Z", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScene::TimeRewardTimeCal(json{{"RwdGetTime_Gold", c.stored}}, c.addHours, "RwdGetTime_Gold", c.now),
                  c.ms)
            << c.stored;
}
