// The idle reward settlements: the box's by the whole hour, a lost stage's by the minute, the
// battle's by the minute to now; the caps and the rate texts.

#include <gtest/gtest.h>

#include "core/rewards/TimeRewards.h"

namespace {

using nlohmann::json;

const std::string kNow = "2024-05-06T12:00:00.000Z";

// Builds a complete new row and lays the changes over it, so a case names just the columns it is
// about.
json Row(const json& changes = json::object()) {
    json row = rewards::NewTimeRewardsRow();
    // Row({}) passes a null json, not an empty object, and update throws on anything but an
    // object; the test keeps such a call a plain new row.
    if (changes.is_object()) row.update(changes);
    return row;
}

// Amounts per hour. The honor coin rate is 15 for whichever stage a case uses, so the expected
// sums do not depend on the stage number.
rewards::TimeRewardRates Rates() {
    rewards::TimeRewardRates r;
    r.gold = 12;
    r.gem = 3;
    r.token = 6;
    r.honorCoin.fill(15);
    return r;
}

TEST(TimeRewards, TheBoxPaysWholeHoursAndKeepsTheMinutesAccruing) {
    struct Case {
        const char* name;
        json row;
        json expect;  // columns the settlement writes besides "HCoin"
        double hcoin;
    };
    // Whole hours are paid and the stored time moves on by just those hours. From 08:40 to 12:00
    // is 3 h 20, so gold goes from 5 to 5 + 3 * 12 = 41 and the time to 11:40, leaving 20 minutes
    // to count later. Stage 4, held for 2 h 01, pays 2 * 15 on top of 1.5, giving 31.5. Stage 2 is
    // lost, so its minutes count too: 10:30 to 12:00 is 1.5 h * 15 = 22.5, the end being the clock
    // and not the LoseTime of 11:00, and both its times are emptied.
    const Case cases[] = {
        {"59 minutes pay nothing", Row({{"RwdGetTime_Gold", "2024-05-06T11:01:00.000Z"}, {"Gold", 5}}), json::object(), 0},
        {"3 h 20 pay 3 hours", Row({{"RwdGetTime_Gold", "2024-05-06T08:40:00.000Z"}, {"Gold", 5}}),
         {{"Gold", 41.0}, {"RwdGetTime_Gold", "2024-05-06T11:40:00.000Z"}}, 0},
        {"2990 + 5 h at 12", Row({{"RwdGetTime_Gold", "2024-05-06T07:00:00.000Z"}, {"Gold", 2990}}),
         {{"Gold", 3050.0}, {"RwdGetTime_Gold", "2024-05-06T12:00:00.000Z"}}, 0},
        {"an amount stored as text", Row({{"RwdGetTime_Gem", "2024-05-06T10:00:00.000Z"}, {"Gem", "1.25"}}),
         {{"Gem", 7.25}, {"RwdGetTime_Gem", "2024-05-06T12:00:00.000Z"}}, 0},
        {"a held stage pays honor coins by the hour",
         Row({{"WinTime4", "2024-05-06T09:59:00.000Z"}, {"HCoin", 1.5}}), {{"WinTime4", "2024-05-06T11:59:00.000Z"}}, 31.5},
        {"a lost stage pays by the minute up to now and ends",
         Row({{"WinTime2", "2024-05-06T10:30:00.000Z"}, {"LoseTime2", "2024-05-06T11:00:00.000Z"}}),
         {{"WinTime2", ""}, {"LoseTime2", ""}}, 22.5},
        {"no stage held keeps the stored honor coins", Row({{"HCoin", 12.34}}), json::object(), 12.34},
        {"an unreadable time is left alone", Row({{"RwdGetTime_Token", "later"}, {"Token", 3}}), json::object(), 0},
        {"a time ahead of the clock pays nothing", Row({{"RwdGetTime_Token", "2024-05-06T15:00:00.000Z"}}),
         json::object(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = rewards::SettleTimeRewards(c.row, kNow, Rates());
        ASSERT_TRUE(s);
        // The trip through text gives a separate, changeable copy, from which HCoin can be taken
        // out while the settlement itself stays const.
        json written = json::parse(s->ParamRewards.dump());
        // HCoin is written even when nothing was earned, so it is checked apart from the columns
        // in expect.
        ASSERT_TRUE(written.contains("HCoin"));
        EXPECT_NEAR(written["HCoin"].get<double>(), c.hcoin, 1e-9);
        written.erase("HCoin");
        // The size catches a column written without need; the loop below looks only at the
        // expected ones.
        EXPECT_EQ(written.size(), c.expect.size()) << written.dump();
        for (auto it = c.expect.begin(); it != c.expect.end(); ++it) {
            if (it->is_number()) {
                EXPECT_NEAR(written[it.key()].get<double>(), it->get<double>(), 1e-9) << it.key();
            } else {
                EXPECT_EQ(written[it.key()], *it) << it.key();
            }
        }
    }
    EXPECT_FALSE(rewards::SettleTimeRewards(Row({}), "", Rates())) << "no server time: nothing settles";
    EXPECT_EQ(std::string(rewards::SettleTimeRewards(Row({}), kNow, Rates())->ParamRewards.begin().key()), "HCoin");
}

TEST(TimeRewards, ShownAmountsAreWholeAndCapped) {
    // The shown amount drops the fraction, stops at the cap and does not go below 0.
    EXPECT_EQ(rewards::ShownTimeReward(3050, 6000), 3050);
    EXPECT_EQ(rewards::ShownTimeReward(7000, 6000), 6000);
    EXPECT_EQ(rewards::ShownTimeReward(22.5, 400), 22);
    EXPECT_EQ(rewards::ShownTimeReward(-3, 400), 0);
    EXPECT_EQ(rewards::SettlementRate(8), 12);
    // The result is whole and the half is not rounded up: 8 gives 12, but 7 gives 10 and not 11.
    EXPECT_EQ(rewards::SettlementRate(7), 10);
    // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 goes to the even 12 and
    // 37.5 to the even 38.
    EXPECT_DOUBLE_EQ(rewards::RoundToCents(0.125), 0.12) << "half to even";
    EXPECT_DOUBLE_EQ(rewards::RoundToCents(0.375), 0.38);
}

TEST(TimeRewards, TheBattleSettlesOneCurrencyByTheMinuteToNow) {
    // 10:30 to 12:00 is 1.5 h, so 1 + 1.5 * 15 = 23.5. The minutes are paid here, so the time
    // becomes now, whereas the box keeps its remainder in the stored time.
    const auto held = rewards::SettleCurrencyToNow(Row({{"RwdGetTime_Gold", "2024-05-06T10:30:00.000Z"}, {"Gold", 1}}),
                                                   "RwdGetTime_Gold", "Gold", 15, kNow);
    ASSERT_TRUE(held);
    EXPECT_FLOAT_EQ(held->amount, 23.5f);
    EXPECT_EQ(held->time, kNow);
    const auto first = rewards::SettleCurrencyToNow(Row({}), "RwdGetTime_Gem", "Gem", 3, kNow);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->amount, 0) << "an empty time only starts the clock";
    EXPECT_EQ(first->time, kNow);
    EXPECT_FALSE(rewards::SettleCurrencyToNow(Row({}), "RwdGetTime_Gem", "Gem", 3, ""));
}

TEST(TimeRewards, ANewRowHoldsEveryColumnInOrder) {
    const nlohmann::ordered_json row = rewards::NewTimeRewardsRow();
    // Three reward times, three columns for each of 15 stages and four at the end make 52.
    EXPECT_EQ(row.size(), 3u + 15u * 3u + 4u);
    auto it = row.begin();
    EXPECT_EQ(it.key(), "RwdGetTime_Gold");
    // Steps over the three reward times to the first stage, whose columns come as win, lose,
    // score. The row is an ordered_json, which keeps insertion order, so moving a column in the
    // builder shows up here.
    std::advance(it, 3);
    EXPECT_EQ(it.key(), "WinTime1");
    EXPECT_EQ((++it).key(), "LoseTime1");
    EXPECT_EQ((++it).key(), "Score1");
    EXPECT_EQ(std::prev(row.end()).key(), "HCoin");
}

}  // namespace
