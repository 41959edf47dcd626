#pragma once
// The first clear's settling of one idle currency, as a pure function of the row as read (flat),
// the server time and the rate.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace idle_settlement {

// Milliseconds since 1970 of a UTC server time: the clock's "utcTime" text or the fixed
// "yyyy-MM-ddTHH:mm:ss.fffZ" form (the fraction may be missing or longer). Nothing for "" or any
// other text.
std::optional<int64_t> ParseServerTime(const std::string& text);

// now - (the row's time in `column` + addHours hours) in milliseconds; 0 when the column is ""
// or missing; nothing when a time is set but is not one.
std::optional<int64_t> TimeSpanMs(const nlohmann::json& row, int addHours, const std::string& column,
                                  const std::string& now);

// A new "TimeRewards" row, its columns in the order the game writes them: the three
// "RwdGetTime_" times "", "WinTime"k, "LoseTime"k "" and "Score"k 0 for k = 1..15, then "Gold",
// "Gem", "Token", "HCoin" 0.
nlohmann::ordered_json NewTimeRewardsRow();

struct Settled {
    float amount = 0;  // two decimals, half to even
    std::string time;  // the new settlement time: now
};
// The stored amount plus rate / 60 per minute since the column's time (single precision); an
// empty time adds nothing and starts the clock now. Nothing when `now` or the stored time is set
// but is not a time.
std::optional<Settled> SettleToNow(const nlohmann::json& row, const std::string& timeColumn,
                                   const std::string& valueColumn, int ratePerHour, const std::string& now);

}  // namespace idle_settlement
