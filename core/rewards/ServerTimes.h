#pragma once
// Server times as the lobby and the battle keep them: the clock's "utcTime" text as returned, or
// "yyyy-MM-ddTHH:mm:ss.fffZ" once a settlement or a re-sync moved a stored time on by whole hours.

#include <cstdint>
#include <optional>
#include <string>

namespace rewards {

inline constexpr int64_t kMsPerSecond = 1000;
inline constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
inline constexpr int64_t kMsPerHour = 60 * kMsPerMinute;

// Milliseconds since 1970 (UTC) of a date-time text: "2024-05-06T12:53:20.000Z", with or without
// the fraction, with "Z", an offset ("+09:00") or no zone (read as UTC), "T" or a blank between
// date and time. Nothing for "" or any other text.
std::optional<int64_t> ParseServerTime(const std::string& text);

// "yyyy-MM-ddTHH:mm:ss.fffZ" of a UTC instant.
std::string FormatServerTime(int64_t ms);

// The time `text` moved on by `hours` whole hours, written in the fixed form; nothing when `text`
// is not a time.
std::optional<std::string> AddHours(const std::string& text, int64_t hours);

// The parts of a span as a clock face shows them: whole hours in total, and the minute and second
// components (of the same sign as the span, as a span's components are).
struct SpanParts {
    int64_t totalHours = 0;
    int minutes = 0;
    int seconds = 0;
};
SpanParts PartsOf(int64_t spanMs);

}  // namespace rewards
