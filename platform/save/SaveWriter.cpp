// The writer thread of a store that writes behind: it takes the newest queued file, writes and
// syncs it beside the old one and renames it into place, while the game goes on.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/save/SaveWriter.h"

namespace platform::save {

namespace fs = std::filesystem;

namespace {

// The stores of this process that write behind.
std::mutex registryLock;
std::vector<SaveStore*>& registry() {
    static std::vector<SaveStore*> stores;
    return stores;
}

fs::path sameFile(const fs::path& p) { return p.lexically_normal(); }

}  // namespace

void SaveStore::registerWriter(SaveStore* store) {
    std::lock_guard g(registryLock);
    registry().push_back(store);
}

void SaveStore::unregisterWriter(SaveStore* store) {
    std::lock_guard g(registryLock);
    auto& stores = registry();
    stores.erase(std::remove(stores.begin(), stores.end(), store), stores.end());
}

void SaveStore::waitForWritesTo(const fs::path& path, const SaveStore* self) {
    std::lock_guard g(registryLock);
    const fs::path wanted = sameFile(path);
    for (const SaveStore* store : registry())
        if (store != self && sameFile(store->path_) == wanted) store->waitIdle();
}

SaveStore::~SaveStore() {
    if (!writer_) return;
    flush();
    unregisterWriter(this);
    {
        std::lock_guard g(writer_->lock);
        writer_->stop = true;
    }
    writer_->changed.notify_all();
    if (writer_->thread.joinable()) writer_->thread.join();
}

void SaveStore::queue(std::string text) {
    Writer& w = *writer_;
    {
        std::lock_guard g(w.lock);
        // A file still waiting is older than this one: this one replaces it.
        w.pending = std::move(text);
        w.queued = true;
    }
    w.changed.notify_all();
    if (!w.thread.joinable()) w.thread = std::thread([this] { writerLoop(); });
}

void SaveStore::writerLoop() {
    Writer& w = *writer_;
    std::unique_lock lk(w.lock);
    for (;;) {
        w.changed.wait(lk, [&] { return w.stop || w.queued; });
        if (!w.queued) return;  // stopping, and every file is written
        std::string text = std::move(w.pending);
        w.pending.clear();
        w.queued = false;
        w.busy = true;
        const FaultPoint fault = fault_;
        lk.unlock();
        std::string error = writeTemp(text, fault);
        lk.lock();
        Placed placed = Placed::Failed;
        if (error.empty()) placed = putInPlace(error);
        if (placed == Placed::Failed) {
            std::error_code ec;
            fs::remove(tmp_, ec);
            w.failed = true;
            w.failureUnreported = true;
            w.failure = "save file " + path_.string() + " was not written (" + error +
                        "); the previous save is kept and the next save tries again";
        } else {
            w.failed = false;
            if (placed == Placed::Done) ++w.written;
        }
        w.busy = false;
        w.changed.notify_all();
    }
}

SaveStore::Placed SaveStore::putInPlace(std::string& error) {
    // Called with the writer's lock held, so the game thread never sees the file renamed before
    // onDisk_ says so.
    auto changedOutside = [&] {
        std::error_code ec;
        fs::remove(tmp_, ec);
        // Whoever changed the file wins, as when the change comes between two saves: the store
        // reads it again before its next use.
        std::fprintf(stderr, "[save] save file %s was changed by someone else; a queued save was not written over it\n",
                     path_.c_str());
        return Placed::ChangedOutside;
    };
    if (identityOf(path_) != onDisk_) return changedOutside();
    int err = 0;
    if (!onDisk_.exists) {
        if (::renameat2(AT_FDCWD, tmp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) err = errno;
        if (err == EEXIST) return changedOutside();
    } else {
        // Swapped rather than renamed over, so a file removed or replaced by someone else since
        // the check above is noticed and put back.
        if (::renameat2(AT_FDCWD, tmp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) != 0) err = errno;
        if (err == ENOENT && !identityOf(path_).exists) return changedOutside();
        if (err == 0) {
            if (identityOf(tmp_) != onDisk_) {
                ::renameat2(AT_FDCWD, tmp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE);
                return changedOutside();
            }
            ::unlink(tmp_.c_str());
        }
    }
    // A file system that can neither swap nor refuse names gets a plain rename.
    if (err == EINVAL || err == ENOSYS) err = ::rename(tmp_.c_str(), path_.c_str()) != 0 ? errno : 0;
    if (err != 0) {
        error = std::strerror(err);
        return Placed::Failed;
    }
    onDisk_ = identityOf(path_);
    return Placed::Done;
}

void SaveStore::waitIdle() const {
    if (!writer_) return;
    Writer& w = *writer_;
    std::unique_lock lk(w.lock);
    w.changed.wait(lk, [&] { return !w.queued && !w.busy; });
}

void SaveStore::dropQueued() {
    if (!writer_) return;
    Writer& w = *writer_;
    std::unique_lock lk(w.lock);
    w.queued = false;
    w.pending.clear();
    w.changed.wait(lk, [&] { return !w.busy; });
    w.failed = false;
}

bool SaveStore::flush() {
    if (!writer_) return true;
    Writer& w = *writer_;
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            std::unique_lock lk(w.lock);
            w.changed.wait(lk, [&] { return !w.queued && !w.busy; });
            if (!w.failed) return true;
        }
        if (attempt == 0) queue(fileText());  // once more, with everything memory holds
    }
    takeWriteFailure();
    return false;
}

std::optional<std::string> SaveStore::takeWriteFailure() {
    if (!writer_) return std::nullopt;
    std::string message;
    {
        std::lock_guard g(writer_->lock);
        if (!writer_->failureUnreported) return std::nullopt;
        writer_->failureUnreported = false;
        message = writer_->failure;
    }
    noteError(message);
    return message;
}

uint64_t SaveStore::filesWritten() const {
    if (!writer_) return 0;
    std::lock_guard g(writer_->lock);
    return writer_->written;
}

void SaveStore::setFaultForTest(FaultPoint p) {
    if (!writer_) {
        fault_ = p;
        return;
    }
    std::lock_guard g(writer_->lock);
    fault_ = p;
}

bool SaveStore::matchesDisk() const {
    if (!writer_) return identityOf(path_) == onDisk_;
    std::lock_guard g(writer_->lock);
    return identityOf(path_) == onDisk_;
}

void SaveStore::setOnDisk(const FileIdentity& identity) {
    if (!writer_) {
        onDisk_ = identity;
        return;
    }
    std::lock_guard g(writer_->lock);
    onDisk_ = identity;
}

}  // namespace platform::save
