/*
 * Measures frame steps as seconds between calls on a steady clock, the first from construction.
 */
#include "engine/time/Time.h"

#include <chrono>

namespace engine {
namespace {
int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealClock::RealClock() : last_(nowNanos()) {}

double RealClock::nextFrameSeconds() {
    int64_t now = nowNanos();
    double s = static_cast<double>(now - last_) / 1e9;
    // The same reading starts the next step, so no time drops out.
    last_ = now;
    return s;
}

}  // namespace engine
