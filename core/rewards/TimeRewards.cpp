/*
 * Computes idle earnings from a row of stored times and amounts, without changing the row.
 * SettleTimeRewards walks all currencies and stages and collects the columns to write, while
 * SettleCurrencyToNow handles a single currency to the minute. Both read amounts through
 * RowAmount, which turns unusable values into 0, and both give up when the server time cannot be
 * read, so no stored time is replaced by a bad one.
 */
#include "core/rewards/TimeRewards.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/rewards/ServerTimes.h"

namespace rewards {

using nlohmann::json;

namespace {

// A missing or non-text column reads as "", which callers treat as a clock that has not started.
std::string Text(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

nlohmann::ordered_json NewTimeRewardsRow() {
    // The ordered object keeps the columns in the order they are added here.
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    row["RwdGetTime_Gold"] = "";
    row["RwdGetTime_Gem"] = "";
    row["RwdGetTime_Token"] = "";
    for (int k = 1; k <= kCompetitionStages; ++k) {
        row["WinTime" + std::to_string(k)] = "";
        row["LoseTime" + std::to_string(k)] = "";
        row["Score" + std::to_string(k)] = 0;
    }
    row["Gold"] = 0;
    row["Gem"] = 0;
    row["Token"] = 0;
    row["HCoin"] = 0;
    return row;
}

std::optional<int64_t> TimeRewardTimeCal(const json& row, int addHours, const std::string& column,
                                         const std::string& now) {
    const std::string stored = Text(row, column);
    if (stored.empty()) return 0;
    const std::optional<int64_t> from = ParseServerTime(stored);
    const std::optional<int64_t> to = ParseServerTime(now);
    if (!from || !to) return std::nullopt;
    // Zero or more means that addHours have passed: a time stored 3 hours ago with addHours 1
    // gives 7,200,000 ms.
    return *to - (*from + int64_t(addHours) * kMsPerHour);
}

double RowAmount(const json& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return 0;
    if (it->is_number()) {
        const double v = it->get<double>();
        return std::isfinite(v) ? v : 0;
    }
    if (it->is_string()) {
        // Numbers written as text use the invariant form ("2990.5"), whatever the device's language.
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The whole text must be a number: "12abc" leaves end before the terminator and counts as
        // 0, as do infinities and NaN.
        return end && *end == '\0' && !s.empty() && std::isfinite(v) ? v : 0;
    }
    return 0;
}

// Under the default rounding mode ties go to the even cent: 0.125 becomes 12.5, then 12, then
// 0.12.
double RoundToCents(double value) { return std::nearbyint(value * 100.0) * 0.01; }

int SettlementRate(int baseRate) { return int(double(baseRate) * 1.5); }

std::optional<TimeRewardSettlement> SettleTimeRewards(const json& row, const std::string& now,
                                                      const TimeRewardRates& rates) {
    const std::optional<int64_t> nowMs = ParseServerTime(now);
    if (!nowMs) return std::nullopt;
    TimeRewardSettlement out;
    // Honor coins come from up to fifteen stages, so they build up in this running total. Each
    // other currency has one entry and can start from its stored amount when paid.
    out.HonorCoinCal = RowAmount(row, "HCoin");

    struct Entry {
        std::string time, currency, lose;
        int rate;
    };
    // An empty lose column marks an entry that can only be settled by whole hours.
    std::vector<Entry> entries = {{"RwdGetTime_Gold", "Gold", "", rates.gold},
                                  {"RwdGetTime_Gem", "Gem", "", rates.gem},
                                  {"RwdGetTime_Token", "Token", "", rates.token}};
    for (int k = 1; k <= kCompetitionStages; ++k)
        entries.push_back({"WinTime" + std::to_string(k), "HCoin", "LoseTime" + std::to_string(k),
                           rates.honorCoin[size_t(k - 1)]});

    for (const Entry& e : entries) {
        const std::string stored = Text(row, e.time);
        if (stored.empty()) continue;
        const std::optional<int64_t> from = ParseServerTime(stored);
        if (!from) continue;
        // Tested before the whole-hour rule, so a lost stage is paid even for less than an hour:
        // 30 minutes at a rate of 12 add 6.
        if (!e.lose.empty() && !Text(row, e.lose).empty()) {
            // A lost stage earns up to this settlement, not up to when it was lost.
            const double minutes = double(*nowMs - *from) / double(kMsPerMinute);
            out.HonorCoinCal = RoundToCents(out.HonorCoinCal + double(e.rate) / 60.0 * minutes);
            // Emptying both times ends the stage's earning; otherwise the next settlement would
            // pay the same period again.
            out.ParamRewards[e.time] = "";
            out.ParamRewards[e.lose] = "";
            continue;
        }
        const int64_t hours = (*nowMs - *from) / kMsPerHour;
        // Nothing is written for this entry, so its clock keeps running from the old time. This
        // also covers a stored time later than now.
        if (hours < 1) continue;
        const double amount = double(hours) * double(e.rate);
        if (e.currency == "HCoin") {
            out.HonorCoinCal = RoundToCents(out.HonorCoinCal + amount);
        } else {
            out.ParamRewards[e.currency] = RoundToCents(RowAmount(row, e.currency) + amount);
        }
        // With 10:00 stored, 12:40 now and a rate of 10, this pays 20 and stores 12:00, leaving 40
        // minutes for next time.
        out.ParamRewards[e.time] = FormatServerTime(*from + hours * kMsPerHour);
    }
    // Written even when nothing was earned, and after the loop because the total is only complete
    // here.
    out.ParamRewards["HCoin"] = out.HonorCoinCal;
    return out;
}

std::optional<CurrencySettlement> SettleCurrencyToNow(const json& row, const std::string& timeColumn,
                                                      const std::string& valueColumn, int ratePerHour,
                                                      const std::string& now) {
    // Checked separately because TimeRewardTimeCal returns 0 for an empty column before it looks
    // at now, and now is stored as the new time below.
    if (!ParseServerTime(now)) return std::nullopt;
    const std::optional<int64_t> span = TimeRewardTimeCal(row, 0, timeColumn, now);
    if (!span) return std::nullopt;
    const float minutes = float(double(*span) / double(kMsPerMinute));
    const float stored = float(RowAmount(row, valueColumn));
    // A stored 5 at 120 per hour over 45 minutes gives 5 + 2 x 45 = 95.
    const float amount = stored + float(ratePerHour) / 60.0f * minutes;
    return CurrencySettlement{float(std::nearbyint(double(amount) * 100.0) * 0.01), now};
}

int ShownTimeReward(double stored, int cap) {
    // Written as a negated test so that NaN also ends up as 0.
    if (!(stored > 0)) return 0;
    // Compared before the conversion, so an amount too large for an int never reaches the cast;
    // below the cap, 12.9 shows as 12.
    if (stored >= double(cap)) return cap;
    return int(stored);
}

}  // namespace rewards
