/*
 * Works out a currency's new amount from its stored amount, the time since its last settlement and
 * an hourly rate, with no shared state or server access. SettleToNow gets the span from
 * TimeSpanMs, which parses both times with ParseServerTime, then adds the earnings and rounds. An
 * unreadable time travels up this path as an empty optional, while a blank stored time is a valid
 * span of 0.
 */
#include "battle/results/records/IdleSettlementMath.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace idle_settlement {

namespace {

// A value that is not a string reads as "", so TimeSpanMs treats it like a blank time and not as
// an error.
std::string TextOf(const nlohmann::json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

// A number column as stored (a number, or a number written as text in the invariant form); 0 otherwise.
float AmountOf(const nlohmann::json& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return 0;
    if (it->is_number()) {
        const double v = it->get<double>();
        return std::isfinite(v) ? static_cast<float>(v) : 0;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The whole text has to be a finite number: "12.5" gives 12.5, while "12x", "" and "inf"
        // give 0.
        return !s.empty() && end && *end == '\0' && std::isfinite(v) ? static_cast<float>(v) : 0;
    }
    return 0;
}

}  // namespace

std::optional<int64_t> ParseServerTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n is not counted among the six fields. Demanding 19 characters refuses shortened fields
    // such as a one-digit month.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 || used != 19)
        return std::nullopt;
    size_t i = 19;
    int64_t fractionMs = 0;
    if (i < text.size() && text[i] == '.') {
        int digits = 0;
        // Digits past the third are dropped, not rounded: ".1239" gives 123 ms. The padding below
        // turns ".5" into 500 ms.
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            if (digits < 3) fractionMs = fractionMs * 10 + (text[i] - '0');
        if (digits == 0) return std::nullopt;
        for (; digits < 3; ++digits) fractionMs *= 10;
    }
    if (i + 1 != text.size() || text[i] != 'Z') return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return duration_cast<milliseconds>(sys_days(ymd).time_since_epoch()).count() +
           ((h * 60LL + mi) * 60LL + s) * 1000LL + fractionMs;
}

std::optional<int64_t> TimeSpanMs(const nlohmann::json& row, int addHours, const std::string& column,
                                  const std::string& now) {
    const std::string stored = TextOf(row, column);
    if (stored.empty()) return 0;
    const auto from = ParseServerTime(stored);
    const auto to = ParseServerTime(now);
    if (!from || !to) return std::nullopt;
    // The added hours move the start later, so the result is negative until they have passed: 2
    // hours after the stored time with addHours 3 gives -3,600,000.
    return *to - (*from + addHours * 3'600'000LL);
}

nlohmann::ordered_json NewTimeRewardsRow() {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const char* c : {"RwdGetTime_Gold", "RwdGetTime_Gem", "RwdGetTime_Token"}) row[c] = "";
    for (int k = 1; k <= 15; ++k) {
        row["WinTime" + std::to_string(k)] = "";
        row["LoseTime" + std::to_string(k)] = "";
        row["Score" + std::to_string(k)] = 0;
    }
    for (const char* c : {"Gold", "Gem", "Token", "HCoin"}) row[c] = 0;
    return row;
}

std::optional<Settled> SettleToNow(const nlohmann::json& row, const std::string& timeColumn,
                                   const std::string& valueColumn, int ratePerHour, const std::string& now) {
    // Checked here because TimeSpanMs returns 0 for a blank column without looking at `now`, and
    // an unreadable text would then be stored as the new time.
    if (!ParseServerTime(now)) return std::nullopt;
    const auto span = TimeSpanMs(row, 0, timeColumn, now);
    if (!span) return std::nullopt;
    const float minutes = static_cast<float>(static_cast<double>(*span) / 60'000.0);
    // With 10 stored, a rate of 7 and 10 minutes gone, this is 10 + 7 / 60 * 10 = 11.1667, which
    // is rounded to 11.17 below.
    const float amount = AmountOf(row, valueColumn) + static_cast<float>(ratePerHour) / 60.0f * minutes;
    return Settled{static_cast<float>(std::nearbyint(static_cast<double>(amount) * 100.0) * 0.01), now};
}

}  // namespace idle_settlement
