/*
 * Works out the pool from two times and steps its countdown, without touching widgets or saved
 * data. ResyncPool gives the pool, the time to store and the countdown's start; CountdownTick then
 * takes those counters down until it asks for a new re-sync. Nothing is remembered between calls,
 * so the caller has to keep the results.
 */
#include "lobby/progression/tower/TowerStaminaRules.h"

#include <cstdint>

#include "engine/text/Format.h"
#include "platform/server/Clock.h"

namespace tower {

namespace {
constexpr std::int64_t kHourMs = 3'600'000;
}

Resync ResyncPool(int pool, int max, const std::string& stored, const std::string& now) {
    Resync r;
    std::int64_t nowMs = 0, storedMs = 0;
    if (!platform::server::parseUtc(now, nowMs)) {
        // No clock to count from: nothing moves.
        r.pool = pool;
        r.stored = stored;
        r.minutes = 59;
        r.seconds = 60;
        return r;
    }
    if (!platform::server::parseUtc(stored, storedMs)) storedMs = nowMs;
    const std::int64_t span = nowMs > storedMs ? nowMs - storedMs : 0;
    r.minutes = 59 - int(span / 60'000 % 60);
    // Starts from 60, not 59, so a span of zero gives 59 minutes and 60 seconds, a whole hour; the
    // first tick then shows 59:59.
    r.seconds = 60 - int(span / 1000 % 60);
    const std::int64_t hours = span / kHourMs;
    std::int64_t value = pool;
    if (hours >= 1) {
        value += hours;
        storedMs += hours * kHourMs;
    }
    if (value >= max) {
        r.pool = max;
        r.stored.clear();
    } else {
        r.pool = int(value);
        r.stored = platform::server::formatUtc(storedMs);
    }
    return r;
}

Tick CountdownTick(int stamina, int max, int minutes, int seconds) {
    Tick t;
    if (stamina >= max) return t;
    t.seconds = seconds - 1;
    t.minutes = minutes;
    // Borrows a minute: 39:00 becomes 38:59, while 0:00 drops below zero minutes and asks for the
    // re-sync.
    if (t.seconds < 0) {
        t.seconds = 59;
        t.minutes -= 1;
    }
    if (t.minutes < 0) {
        t.resync = true;
        return t;
    }
    t.running = true;
    t.text = engine::text::formatD2(t.minutes) + ":" + engine::text::formatD2(t.seconds);
    return t;
}

}  // namespace tower
