/*
 * Converts between server time texts and UTC milliseconds, and splits spans into clock parts.
 * Parsing checks the fixed 19-character date and time first, then an optional fraction, then an
 * optional zone, and rejects leftover text. AddHours goes through the parser and the formatter, so
 * its result is always in UTC form, even if the input carried an offset.
 */
#include "core/rewards/ServerTimes.h"

#include <chrono>
#include <cstdio>

#include "platform/server/Clock.h"

namespace rewards {

namespace {

// Reads exactly n decimal digits, with no sign or blank allowed; out is written only on success.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<int64_t> ParseServerTime(const std::string& s) {
    int y, mo, d, h, mi, sec;
    // The length test comes before the direct character reads, which keeps those indexes within
    // the text.
    if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, sec))
        return std::nullopt;
    size_t i = 19;
    int64_t fractionMs = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        int64_t scale = 100;
        size_t start = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            // Only three digits count, since scale reaches 0 after them: ".5" gives 500 ms and
            // ".1239" gives 123 ms.
            fractionMs += (s[i] - '0') * scale;
            scale /= 10;
        }
        if (i == start) return std::nullopt;
    }
    int64_t offsetMs = 0;
    if (i < s.size()) {
        if (s[i] == 'Z' && i + 1 == s.size()) {
            ++i;
        } else if ((s[i] == '+' || s[i] == '-') && s.size() == i + 6 && s[i + 3] == ':') {
            int oh, om;
            if (!Digits(s, i + 1, 2, oh) || !Digits(s, i + 4, 2, om) || oh > 14 || om > 59) return std::nullopt;
            // The offset is subtracted at the end, so 12:00 at "+09:00" becomes 03:00 UTC.
            offsetMs = (oh * 60LL + om) * kMsPerMinute * (s[i] == '-' ? -1 : 1);
            i = s.size();
        } else {
            return std::nullopt;
        }
    }
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // Digits alone don't make a date: February 30, hour 24 and second 60 are all refused here.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    const int64_t days = sys_days(ymd).time_since_epoch().count();
    return days * 24 * kMsPerHour + h * kMsPerHour + mi * kMsPerMinute + sec * kMsPerSecond + fractionMs - offsetMs;
}

std::string FormatServerTime(int64_t ms) { return platform::server::formatUtc(ms); }

std::optional<std::string> AddHours(const std::string& text, int64_t hours) {
    const std::optional<int64_t> t = ParseServerTime(text);
    if (!t) return std::nullopt;
    return FormatServerTime(*t + hours * kMsPerHour);
}

SpanParts PartsOf(int64_t spanMs) {
    // Truncated toward zero, so a span of -30 min reads -30 minutes and 0 seconds.
    const int64_t totalSeconds = spanMs / kMsPerSecond;
    SpanParts p;
    // For example, 3,725,000 ms gives 1 hour, 2 minutes and 5 seconds.
    p.totalHours = spanMs / kMsPerHour;
    p.minutes = int((totalSeconds / 60) % 60);
    p.seconds = int(totalSeconds % 60);
    return p;
}

}  // namespace rewards
