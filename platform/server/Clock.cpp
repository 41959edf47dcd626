/*
 * Reads the server time and converts between UTC milliseconds and a fixed-width text. For
 * four-digit years formatUtc and parseUtc undo each other, with no time zone involved; only
 * localUtcOffsetMinutes consults the machine's zone.
 */
#include "platform/server/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform::server {

Clock systemClock() {
    return [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
}

std::string formatUtc(int64_t ms) {
    using namespace std::chrono;
    sys_time<milliseconds> tp{milliseconds(ms)};
    // Flooring instead of truncating keeps the time of day non-negative before 1970: -1 gives
    // 1969-12-31T23:59:59.999Z.
    auto day = floor<days>(tp);
    year_month_day ymd{day};
    hh_mm_ss<milliseconds> t{tp - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(t.hours().count()), static_cast<int>(t.minutes().count()),
                  static_cast<int>(t.seconds().count()), static_cast<int>(t.subseconds().count()));
    return buf;
}

bool parseUtc(const std::string& text, int64_t& ms) {
    int y, mo, d, h, mi, s, f;
    char z = 0;
    // The final %c must land on 'Z' right after three millisecond digits, so a row stamp with six
    // fraction digits is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &f, &z) != 8 || z != 'Z')
        return false;
    using namespace std::chrono;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Second 60 passes and counts as the first second of the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return false;
    ms = duration_cast<milliseconds>(sys_days(ymd).time_since_epoch()).count() +
         ((h * 60LL + mi) * 60LL + s) * 1000LL + f;
    return true;
}

int localUtcOffsetMinutes(int64_t ms) {
    // Rounds down before 1970: -1500 becomes -2, where plain division gives -1.
    const std::time_t t = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace platform::server
