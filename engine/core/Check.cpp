/*
 * Handles a failed check: logs it, then either aborts or returns false so the caller can bail out,
 * depending on one atomic flag.
 */
#include "engine/core/Check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::check {

namespace {
#ifdef NDEBUG
std::atomic<bool> fatal_{false};
#else
std::atomic<bool> fatal_{true};
#endif
}  // namespace

bool fatal() { return fatal_.load(); }
void setFatal(bool f) { fatal_.store(f); }

bool failed(const char* condition, const char* file, int line) {
    logError("check", "failed: ", condition, " at ", file, ":", line);
    if (fatal()) {
        // Printed directly too, since the log may be switched off.
        std::fprintf(stderr, "check failed: %s at %s:%d\n", condition, file, line);
        std::abort();
    }
    return false;
}

}  // namespace engine::check
