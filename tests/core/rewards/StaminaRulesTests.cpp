// The pools' re-sync rule and countdown, and the server times they read.

#include <gtest/gtest.h>

#include "core/rewards/ServerTimes.h"
#include "core/rewards/StaminaPools.h"

namespace {

using rewards::StaminaResync;

// The clock for the re-sync cases; the offsets in their names, such as -2h30, count back from it.
const std::string kNow = "2024-05-06T12:00:00.000Z";

TEST(ServerTimes, ReadTheClockFormsAndRefuseAnythingElse) {
    struct Case {
        const char* text;
        std::optional<int64_t> ms;
    };
    const int64_t noon = 1714996800000;  // 2024-05-06T12:00:00Z
    // The accepted forms name the same instant, apart from the half second: ".5" is a fraction, so
    // 500 ms and not 5, a time without a zone is read as UTC, and 21:00 at +09:00 is 12:00 UTC.
    // Refused are a day the month lacks, a point with no digits after it, and anything trailing
    // the zone.
    const Case cases[] = {
        {"2024-05-06T12:00:00.000Z", noon},
        {"2024-05-06T12:00:00Z", noon},
        {"2024-05-06T12:00:00.5Z", noon + 500},
        {"2024-05-06 12:00:00", noon},
        {"2024-05-06T21:00:00+09:00", noon},
        {"", std::nullopt},
        {"2024-02-30T12:00:00Z", std::nullopt},
        {"2024-05-06T12:00:00.Z", std::nullopt},
        {"2024-05-06T12:00:00Zjunk", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(rewards::ParseServerTime(c.text), c.ms) << c.text;
    // Noon plus 7 hours and 5 ms gives 19:00:00.005: the milliseconds are padded to three digits.
    EXPECT_EQ(rewards::FormatServerTime(noon + 7 * rewards::kMsPerHour + 5), "2024-05-06T19:00:00.005Z");
}

TEST(StaminaResync, PointsComeBackByTheWholeHour) {
    struct Case {
        const char* name;
        int count;
        std::string time;
        StaminaResync::Write write;
        int shown;
        std::string timeAfter;
        bool countdown;
        int min, sec;
    };
    // One point returns per whole hour, up to the maximum of 5. From 09:30 to 12:00 two whole
    // hours pass, so 2 becomes 4 and the time moves on by those two hours to 11:30, which keeps
    // the half hour already waited; the 30 minutes left are given as 29:60. With 3 points the same
    // span reaches 5, so the time is emptied and no countdown runs. A time of 12:30 lies ahead of
    // the clock, and its next point is due at 13:30, 90 minutes away, hence 89:60.
    const Case cases[] = {
        {"3 at -2h30 fills up", 3, "2024-05-06T09:30:00.000Z", StaminaResync::Write::CountAndTime, 5, "", false, 0, 0},
        {"2 at -2h30 gains 2", 2, "2024-05-06T09:30:00.000Z", StaminaResync::Write::CountAndTime, 4,
         "2024-05-06T11:30:00.000Z", true, 29, 60},
        {"59 min 59 s gains nothing", 2, "2024-05-06T11:00:01.000Z", StaminaResync::Write::None, 2,
         "2024-05-06T11:00:01.000Z", true, 0, 1},
        {"a time ahead of the clock", 2, "2024-05-06T12:30:00.000Z", StaminaResync::Write::None, 2,
         "2024-05-06T12:30:00.000Z", true, 89, 60},
        {"above the maximum", 7, "2024-05-06T01:00:00.000Z", StaminaResync::Write::None, 7, "", false, 0, 0},
        {"no time yet", 2, "", StaminaResync::Write::TimeOnly, 2, kNow, false, 0, 0},
        {"an unreadable time restarts", 2, "soon", StaminaResync::Write::TimeOnly, 2, kNow, false, 0, 0},
        {"0 at -26 h", 0, "2024-05-05T10:00:00.000Z", StaminaResync::Write::CountAndTime, 5, "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the maximum. The row with 7 points lies above it and keeps its
        // count rather than being cut to 5.
        const StaminaResync r = rewards::StaminaResyncCal(c.count, c.time, kNow, 5);
        EXPECT_EQ(r.write, c.write);
        EXPECT_EQ(r.count, c.shown);
        // With Write::None there is no time to store, so the time is not compared; the row above
        // the maximum lists an empty one although its input was not empty.
        if (c.write != StaminaResync::Write::None) EXPECT_EQ(r.time, c.timeAfter);
        EXPECT_EQ(r.countdown, c.countdown);
        if (c.countdown) EXPECT_EQ(std::make_pair(r.countdownMin, r.countdownSec), std::make_pair(c.min, c.sec));
    }
}

TEST(StaminaResync, CountdownShowsItsFirstTickAndEndsAfterZero) {
    // 29:60 reads 29:59 at the first tick; 0:01 reads 00:00 and passes zero at the next.
    int m = 29, s = 60;
    // The tick changes both numbers in place and returns whether the countdown goes on, so the
    // checks build on one another.
    ASSERT_TRUE(rewards::StaminaCountdownTick(m, s));
    EXPECT_EQ(std::make_pair(m, s), std::make_pair(29, 59));
    m = 0, s = 1;
    ASSERT_TRUE(rewards::StaminaCountdownTick(m, s));
    EXPECT_EQ(std::make_pair(m, s), std::make_pair(0, 0));
    EXPECT_FALSE(rewards::StaminaCountdownTick(m, s));
    // A minute is borrowed when the seconds are at 0: 1:00 becomes 0:59.
    m = 1, s = 0;
    ASSERT_TRUE(rewards::StaminaCountdownTick(m, s));
    EXPECT_EQ(std::make_pair(m, s), std::make_pair(0, 59));
}

TEST(StaminaPools, OneParameterTableForTheThreeServerPools) {
    EXPECT_STREQ(rewards::StaminaPool(0)->staminaName, "StaminaSearch");
    EXPECT_STREQ(rewards::StaminaPool(1)->staminaTimeName, "StaminaBattleTime");
    EXPECT_STREQ(rewards::StaminaPool(2)->invokStr, "WorldBossStaminaTimer");
    // The valid indices are 0 to 2; beyond them the lookup gives null, so a caller must test the
    // pointer before reading a name.
    EXPECT_EQ(rewards::StaminaPool(3), nullptr);
    EXPECT_EQ(rewards::StaminaTimeCal("2024-05-06T11:00:00.000Z", ""), 0) << "no server time: a zero span";
    // An unreadable time yields no value, unlike the missing server time above, which yields a
    // span of 0.
    EXPECT_EQ(rewards::StaminaTimeCal("x", kNow), std::nullopt);
}

}  // namespace
