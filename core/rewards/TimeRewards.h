#pragma once
// The idle rewards of a player's "TimeRewards" row, settled as pure functions of the row as read,
// the server time and the rates, so the lobby's reward box and the battle's first clear settle
// alike. The row is the flat form of a read (column -> plain value).

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rewards {

inline constexpr int kCompetitionStages = 15;  // three on each of the first five titles

// A new row: the three "RwdGetTime_" times "", then "WinTime"k, "LoseTime"k "" and "Score"k 0 for
// k = 1..15, then "Gold", "Gem", "Token", "HCoin" 0.
nlohmann::ordered_json NewTimeRewardsRow();

// now minus (the time in `column` plus addHours hours), in milliseconds; 0 when the column is
// empty. Nothing when either is set but is not a time.
std::optional<int64_t> TimeRewardTimeCal(const nlohmann::json& row, int addHours, const std::string& column,
                                         const std::string& now);

// A number column as stored (a number, or a number written as text); 0 when missing or not one.
double RowAmount(const nlohmann::json& row, const std::string& column);
// value x 100 rounded half to even, x 0.01.
double RoundToCents(double value);

// The box pays one and a half times the base rates, whole coins per hour (a base of 7 pays 10).
int SettlementRate(int baseRate);

// Per-hour rates of the box's settlement (already raised by SettlementRate).
struct TimeRewardRates {
    int gold = 0;
    int gem = 0;
    int token = 0;
    std::array<int, kCompetitionStages> honorCoin{};  // stage k at index k - 1
};

struct TimeRewardSettlement {
    nlohmann::ordered_json ParamRewards = nlohmann::ordered_json::object();  // columns to write, "HCoin" last
    double HonorCoinCal = 0;
};

// The reward box: every currency time and every held stage's "WinTime"k settled by whole hours
// (the minutes past the last whole hour keep accruing; the time moves on by the hours paid); a
// stage lost since ("LoseTime"k set) pays by the minute from its "WinTime"k up to now and
// empties both times. Empty times earn nothing; unreadable ones are left as they are. Nothing
// when `now` is not a time.
std::optional<TimeRewardSettlement> SettleTimeRewards(const nlohmann::json& row, const std::string& now,
                                                      const TimeRewardRates& rates);

// A first clear in battle: one currency settled by the minute (single precision) up to now, its
// time set to now. An empty time adds nothing and starts the clock. Nothing when `now` or the
// stored time is set but is not a time.
struct CurrencySettlement {
    float amount = 0;
    std::string time;
};
std::optional<CurrencySettlement> SettleCurrencyToNow(const nlohmann::json& row, const std::string& timeColumn,
                                                      const std::string& valueColumn, int ratePerHour,
                                                      const std::string& now);

// What the box shows and the claim pays: the stored amount in whole coins, at most the cap.
int ShownTimeReward(double stored, int cap);

}  // namespace rewards
