// The world's open save files.
#include "engine/core/Log.h"
#include "platform/save/SaveStore.h"

namespace platform::save {

namespace fs = std::filesystem;

SaveFiles::~SaveFiles() {
    // The world is shutting down: every save lands (or is reported) before it is gone.
    flushAll();
    stores_.clear();
    if (unhook_) unhook_();
}

SaveStore& SaveFiles::open(const fs::path& path) {
    reportFailedWrites();
    for (auto& store : stores_) {
        if (store->path() != path) continue;
        // Read again in place, so a caller still holding the store sees the new values.
        if (!store->matchesDisk()) store->reload();
        return *store;
    }
    stores_.push_back(std::make_unique<SaveStore>(path, WriteMode::Behind));
    return *stores_.back();
}

bool SaveFiles::flush(const fs::path& path) {
    for (auto& store : stores_) {
        if (store->path() != path) continue;
        if (store->flush()) return true;
        engine::logError("save", "저장 실패: ", store->lastError());
        return false;
    }
    return true;
}

bool SaveFiles::flushAll() {
    bool ok = true;
    for (auto& store : stores_) {
        if (store->flush()) continue;
        engine::logError("save", "저장 실패: ", store->lastError());
        ok = false;
    }
    return ok;
}

void SaveFiles::reportFailedWrites() {
    for (auto& store : stores_)
        if (std::optional<std::string> failure = store->takeWriteFailure()) engine::logError("save", "저장 실패: ", *failure);
}

}  // namespace platform::save
