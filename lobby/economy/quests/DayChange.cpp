/*
 * Parses two UTC time texts to milliseconds and compares their days of the month, with the elapsed
 * time as a second test for when those match.
 */
#include "lobby/economy/quests/DayChange.h"

#include <chrono>
#include <cstdint>

#include "platform/server/Clock.h"

namespace quests {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;

// Day of the month (1..31) of a UTC time in milliseconds.
int DayOfMonth(std::int64_t ms) {
    using namespace std::chrono;
    const year_month_day date{floor<days>(sys_time<milliseconds>(milliseconds(ms)))};
    return int(unsigned(date.day()));
}

}  // namespace

bool NewDayBegun(const std::string& stored, const std::string& server) {
    std::int64_t now = 0, then = 0;
    if (server.empty() || !platform::server::parseUtc(server, now)) return false;
    if (!platform::server::parseUtc(stored, then)) return true;
    // Stored 5 March 10:00, read 5 April 09:00: both are day 5, but the gap exceeds kDayMs, so the
    // answer is true.
    return DayOfMonth(now) != DayOfMonth(then) || now - then > kDayMs;
}

}  // namespace quests
