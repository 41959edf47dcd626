#pragma once
// The three stamina pools on the player's "AllData" row (exploration, competition, world boss):
// one parameter table shared by the re-sync, the spend and the refill, and the re-sync's rule as a
// pure function of what the row holds and the server time.

#include <cstdint>
#include <optional>
#include <string>

class Singleton;

namespace rewards {

struct StaminaPoolParams {
    int typeNum;
    const char* invokStr;         // the countdown, a repeating call by this method name
    const char* staminaName;      // count column
    const char* staminaTimeName;  // time column: from when the next point counts, "" when full
    int Singleton::*staminaMax;
    const char* itemCode;         // what the reward popup shows for one refilled point
};

inline constexpr int kStaminaPoolCount = 3;

// Pool 0 exploration, 1 competition, 2 world boss; nullptr for any other number.
const StaminaPoolParams* StaminaPool(int typeNum);

// servertime minus time, in milliseconds; 0 when servertime is "". Nothing when either text is
// set but is not a time.
std::optional<int64_t> StaminaTimeCal(const std::string& time, const std::string& servertime);

// What a re-sync makes of a pool that holds `count` points and `time`, at `serverTime`.
struct StaminaResync {
    enum class Write { None, TimeOnly, CountAndTime };
    Write write = Write::None;
    int count = 0;          // the count to show (and to write with CountAndTime)
    std::string time;       // the time to write
    bool full = false;      // at or above the maximum: no countdown, countdown text cleared
    bool countdown = false; // a countdown runs from countdownMin:countdownSec
    int countdownMin = 0;
    int countdownSec = 0;
};
// An empty or unreadable stored time restarts the pool's clock at the server time (a time the
// pool cannot count from would otherwise stop it for good).
StaminaResync StaminaResyncCal(int count, const std::string& time, const std::string& serverTime, int maximum);

// One countdown tick on the minutes and seconds: false once it has passed 00:00.
bool StaminaCountdownTick(int& minutes, int& seconds);

}  // namespace rewards
