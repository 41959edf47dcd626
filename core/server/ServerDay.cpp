/*
 * Turns server time texts into milliseconds and compares them, as a plain difference or as a
 * day-change decision. Both comparisons rest on ServerTimeParse, and each has its own answer for a
 * text that cannot be read.
 */
#include "core/server/ServerDay.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/server/Clock.h"

namespace {

constexpr long long kDayMs = 24LL * 60 * 60 * 1000;

// The UTC day of the month of a time in milliseconds since 1970.
unsigned DayOfMonth(long long ms) {
    using namespace std::chrono;
    // floor rounds towards the past, so a time before 1970 also lands on its own day.
    const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(ms)));
    return unsigned(year_month_day(day).day());
}

}  // namespace

bool ServerTimeParse(std::string_view text, long long& ms) {
    std::string t(text);
    // The server writes milliseconds; a time moved on by whole hours may come without them.
    if (t.size() == 20 && t.back() == 'Z' && t.find('.') == std::string::npos) t.insert(19, ".000");
    int64_t v = 0;
    if (!platform::server::parseUtc(t, v)) return false;
    ms = v;
    return true;
}

// Two equal times also give zero, so the result alone does not tell a failed read from no time
// passed.
std::chrono::milliseconds AttendanceTimeCal(std::string_view time, std::string_view servertime) {
    long long from = 0, to = 0;
    if (servertime.empty() || !ServerTimeParse(servertime, to)) {
        engine::logInfo("lobby", "값이 비어있음", std::string(servertime));
        return std::chrono::milliseconds(0);
    }
    if (!ServerTimeParse(time, from)) {
        engine::logInfo("lobby", "값이 비어있음", std::string(time));
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(to - from);
}

ServerDayChange ServerDayChangeCheck(std::string_view storedTime, std::string_view serverTime) {
    long long server = 0, stored = 0;
    // Checked before the stored time, so a bad server time never starts a reset, even when nothing
    // is stored.
    if (serverTime.empty() || !ServerTimeParse(serverTime, server)) return ServerDayChange::Unknown;
    if (storedTime.empty()) return ServerDayChange::NewDay;
    if (!ServerTimeParse(storedTime, stored)) {
        engine::logWarning("lobby", "stored reset time unreadable, treated as none: ", std::string(storedTime));
        return ServerDayChange::NewDay;
    }
    if (DayOfMonth(server) != DayOfMonth(stored) || server - stored > kDayMs) return ServerDayChange::NewDay;
    return ServerDayChange::SameDay;
}
