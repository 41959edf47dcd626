/*
 * Holds the parameters of each stamina pool and works out what elapsed time has earned.
 * StaminaResyncCal measures the span since the stored time, turns whole hours into points and the
 * rest into a countdown, and returns what to show and write without touching any row.
 * StaminaCountdownTick then carries that countdown on second by second.
 */
#include "core/rewards/StaminaPools.h"

#include <algorithm>

#include "core/Singleton.h"
#include "core/rewards/ServerTimes.h"

namespace rewards {

const StaminaPoolParams* StaminaPool(int typeNum) {
    // Indexed by typeNum, so the order of the rows must match their first field.
    static const StaminaPoolParams kPools[kStaminaPoolCount] = {
        {0, "StaminaTimer", "StaminaSearch", "StaminaSearchTime", &Singleton::SearchStaminaMax, "SearchStamina"},
        {1, "BattleStaminaTimer", "StaminaBattle", "StaminaBattleTime", &Singleton::BattleStaminaMax, "FightStamina"},
        {2, "WorldBossStaminaTimer", "StaminaWorldBoss", "StaminaWorldBossTime", &Singleton::WorldBossStaminaMax,
         "WordBossStamina"},
    };
    return typeNum >= 0 && typeNum < kStaminaPoolCount ? &kPools[typeNum] : nullptr;
}

std::optional<int64_t> StaminaTimeCal(const std::string& time, const std::string& servertime) {
    if (servertime.empty()) return 0;
    const std::optional<int64_t> from = ParseServerTime(time);
    const std::optional<int64_t> to = ParseServerTime(servertime);
    if (!from || !to) return std::nullopt;
    return *to - *from;
}

StaminaResync StaminaResyncCal(int count, const std::string& time, const std::string& serverTime, int maximum) {
    StaminaResync r;
    r.count = count;
    if (count >= maximum) {
        r.full = true;
        return r;
    }
    const std::optional<int64_t> span = time.empty() ? std::nullopt : StaminaTimeCal(time, serverTime);
    if (!span) {
        r.write = StaminaResync::Write::TimeOnly;
        r.time = serverTime;
        return r;
    }
    const SpanParts parts = PartsOf(*span);
    // The time left to the next full hour: 20 min 15 s elapsed gives 39:45. On a whole minute the
    // seconds start at 60, so 25 min 0 s gives 34:60, which is 35 minutes.
    r.countdownMin = 59 - parts.minutes;
    r.countdownSec = 60 - parts.seconds;
    r.time = time;
    if (parts.totalHours >= 1) {
        const int64_t gained = parts.totalHours;
        // Capped in 64 bits before narrowing, so a very long absence cannot overflow the count.
        r.count = int(std::min<int64_t>(int64_t(count) + gained, int64_t(maximum)));
        // Moves on only by the hours paid, keeping the remainder: from 10:00 to 12:25 adds 2
        // points and stores 12:00.
        r.time = AddHours(time, gained).value_or(time);
        r.write = StaminaResync::Write::CountAndTime;
    }
    if (r.count < maximum) {
        r.countdown = true;
    } else {
        r.count = maximum;
        r.time = "";
        r.full = true;
    }
    return r;
}

bool StaminaCountdownTick(int& minutes, int& seconds) {
    seconds -= 1;
    // Seconds of 60 simply drop to 59. A tick at 00:00 returns false and leaves the minutes at -1.
    if (seconds < 0) {
        seconds = 59;
        minutes -= 1;
        if (minutes < 0) return false;
    }
    return true;
}

}  // namespace rewards
