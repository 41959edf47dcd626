#pragma once
// The daily resets of the lobby (shop offers, daily quests, attendance) all ask the same thing:
// has a new UTC day begun between the server time stored at the last reset and the server time
// just read? Both are the server clock's "utcTime" texts.

#include <chrono>
#include <string_view>

enum class ServerDayChange {
    Unknown,  // the server time is empty or unreadable: decide nothing
    NewDay,   // first time (nothing stored), another UTC day of the month, or more than 24 hours on
    SameDay,
};

// The day-change test. The day of the month decides within a month (the reset falls at 00:00
// UTC); the 24-hour clause catches a return on the same day of a later month. A stored text that
// cannot be read counts as nothing stored, so a damaged value leads to one fresh reset rather
// than a shop that never resets.
ServerDayChange ServerDayChangeCheck(std::string_view storedTime, std::string_view serverTime);

// The time from the stored time text `time` to the server time text `servertime` (positive when
// the stored time is earlier); zero when either cannot be read, logged.
std::chrono::milliseconds AttendanceTimeCal(std::string_view time, std::string_view servertime);

// Reads a server time text ("2024-05-06T04:00:00.000Z", the fraction optional) as milliseconds
// since 1970 UTC; false when it is not one.
bool ServerTimeParse(std::string_view text, long long& ms);
