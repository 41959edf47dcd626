#pragma once
// Shared pieces of the service's implementation files.
#include <cstdio>
#include <exception>

#include "platform/server/Service.h"

namespace platform::server {

// A database or internal fault becomes a generic 500; the detail goes to the developer log only.
template <class F>
Reply Service::guarded(F&& body) {
    std::lock_guard lock(mutex_);
    if (failNext_ > 0) {
        --failNext_;
        return Reply::unavailable("service unavailable");
    }
    try {
        return body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[server] internal error: %s\n", e.what());
        return Reply::internalError();
    }
}

template <class F>
Reply Service::withCaller(const std::string& session, F&& body) {
    return guarded([&]() -> Reply {
        Caller caller;
        if (auto refused = authorize(session, caller)) return *refused;
        return body(caller);
    });
}

inline constexpr int kMaxPageSize = 100;
inline constexpr size_t kMaxRowBytes = 256 * 1024;

}  // namespace platform::server
