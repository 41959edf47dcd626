/*
 * Checks the two time functions on ISO timestamps: ServerDayChangeCheck says whether the server is
 * on another calendar day than the stored time, and AttendanceTimeCal gives the span between them.
 */
#include <gtest/gtest.h>

#include "core/server/ServerDay.h"

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;

TEST(ServerDay, TheDayChangeTest) {
    struct Case {
        const char* stored;
        const char* server;
        ServerDayChange expected;
    };
    // The date decides, not the time passed: two minutes across midnight are a new day, 22 hours
    // within one date are not. The same day number in another month is new as well. An unreadable
    // server time gives Unknown, an unreadable stored one NewDay.
    const Case cases[] = {
        {"2026-01-05T10:00:00.000Z", "", ServerDayChange::Unknown},  // clock read failed
        {"", "2026-01-05T10:00:00.000Z", ServerDayChange::NewDay},   // first time
        {"2026-01-05T23:59:00.000Z", "2026-01-06T00:01:00.000Z", ServerDayChange::NewDay},
        {"2026-01-05T10:00:00.000Z", "2026-02-05T09:00:00.000Z", ServerDayChange::NewDay},
        {"2026-01-05T01:00:00.000Z", "2026-01-05T23:00:00.000Z", ServerDayChange::SameDay},
        {"2026-01-31T23:00:00.000Z", "2026-02-01T00:00:00.000Z", ServerDayChange::NewDay},
        // Without milliseconds, as a time moved on by whole hours may be written.
        {"2026-01-05T01:00:00Z", "2026-01-05T02:00:00.000Z", ServerDayChange::SameDay},
        // A damaged stored value resets once instead of never.
        {"yesterday", "2026-01-05T02:00:00.000Z", ServerDayChange::NewDay},
        {"2026-01-05T01:00:00.000Z", "not a time", ServerDayChange::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerDayChangeCheck(c.stored, c.server), c.expected) << c.stored << " -> " << c.server;
}

TEST(ServerDay, TheSpanRunsFromTheStoredTimeToTheServerTime) {
    EXPECT_EQ(AttendanceTimeCal("2026-01-05T23:59:00.000Z", "2026-01-06T00:01:00.000Z"), minutes(2));
    // The span is signed, so a server time before the stored one gives a negative value.
    EXPECT_EQ(AttendanceTimeCal("2026-01-06T10:00:00.000Z", "2026-01-05T10:00:00.000Z"), -hours(24));
    // An empty time on either side gives 0, the same result as two equal times.
    EXPECT_EQ(AttendanceTimeCal("2026-01-05T10:00:00.000Z", ""), milliseconds(0));
    EXPECT_EQ(AttendanceTimeCal("", "2026-01-05T10:00:00.000Z"), milliseconds(0));
}

}  // namespace
