#pragma once
// The tower stamina's arithmetic apart from the page: the re-sync from the stored time and the
// server time, and one second of the countdown.

#include <string>

namespace tower {

struct Resync {
    int pool = 0;
    std::string stored;  // the time the next whole hour counts from; "" when the pool is full
    int minutes = 0, seconds = 0;  // the countdown's start (59 - the span's minutes, 60 - its seconds)
};

// Every whole hour from `stored` to `now` adds a point and moves `stored` on by that many hours;
// at `max` the pool stops and `stored` is cleared. A stored time that cannot be read becomes
// `now`; one in the future counts as no time passed.
Resync ResyncPool(int pool, int max, const std::string& stored, const std::string& now);

struct Tick {
    bool running = false;  // the countdown goes on with the counters below
    bool resync = false;   // it ran out: the pool is read again from the server clock
    int minutes = 0, seconds = 0;
    std::string text;      // "mm:ss"
};

// One second of the countdown for a pool of `stamina` out of `max`.
Tick CountdownTick(int stamina, int max, int minutes, int seconds);

}  // namespace tower
