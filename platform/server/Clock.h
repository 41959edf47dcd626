#pragma once
// Server time in UTC milliseconds; tests inject a manual clock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::server {

using Clock = std::function<int64_t()>;

Clock systemClock();

class ManualClock {
public:
    explicit ManualClock(int64_t startMs) : now_(std::make_shared<std::atomic<int64_t>>(startMs)) {}
    Clock clock() const {
        auto now = now_;
        return [now] { return now->load(); };
    }
    void set(int64_t ms) { now_->store(ms); }
    void advance(int64_t ms) { now_->fetch_add(ms); }
    int64_t now() const { return now_->load(); }

private:
    std::shared_ptr<std::atomic<int64_t>> now_;
};

// "2024-05-06T04:00:00.000Z"
std::string formatUtc(int64_t ms);
// Milliseconds since 1970 for a time written by formatUtc; false when the text is not one.
bool parseUtc(const std::string& text, int64_t& ms);

// The offset of this machine's local time zone from UTC at a UTC time, in minutes east.
int localUtcOffsetMinutes(int64_t ms);

}  // namespace platform::server
