#pragma once
// What a store that writes behind shares with its writer thread. Everything here is guarded by
// `lock`, and so are the store's `fault_` and `onDisk_`.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/save/SaveStore.h"

namespace platform::save {

struct SaveStore::Writer {
    std::mutex lock;
    std::condition_variable changed;  // a file was queued, a write ended, or the thread is to stop
    std::thread thread;               // started by the first save; only the store's owner touches it
    bool stop = false;
    bool queued = false;  // `pending` holds a file not taken yet
    bool busy = false;    // the thread is writing one
    std::string pending;
    // The last write taken failed, so the file lacks the newest saves until one succeeds.
    bool failed = false;
    bool failureUnreported = false;
    std::string failure;
    uint64_t written = 0;
};

}  // namespace platform::save
