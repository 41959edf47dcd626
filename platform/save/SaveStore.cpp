#include "platform/save/SaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/JsonChecks.h"

namespace platform::save {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFormat = "castle-save/1";
// The file wraps the values in two objects: the document and its "entries".
constexpr size_t kMaxFileDepth = SaveStore::kMaxValueDepth + 2;

bool writeAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

SaveStore::SaveStore(fs::path path) : path_(std::move(path)) {
    std::error_code ec;
    fs::remove(fs::path(path_.string() + ".tmp"), ec);  // left by a save that never finished
    auto status = fs::status(path_, ec);
    if (!fs::exists(status)) return;
    if (!fs::is_regular_file(status)) {
        // A folder (or a device) where the file belongs is not ours to move or replace.
        readOnly_ = true;
        noteError("save path " + path_.string() + " is not a file; saving is off so that it is left alone");
        return;
    }

    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        readOnly_ = true;
        noteError("save file " + path_.string() + " cannot be opened; saving is off so that it is not overwritten");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    onDisk_ = identityOf(path_);
    // Writing walks values recursively, so a file nested deeper than any save makes is refused
    // before it is parsed, as unreadable.
    const std::string raw = text.str();
    nlohmann::json doc;
    if (engine::jsonTextDepth(raw, kMaxFileDepth) <= kMaxFileDepth) doc = nlohmann::json::parse(raw, nullptr, false);
    if (doc.is_object() && doc.value("format", "") == kFormat && doc.contains("entries") &&
        doc["entries"].is_object()) {
        entries_ = std::move(doc["entries"]);
        return;
    }
    // Unreadable: keep it for inspection under a new name and start from defaults.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = path_.string() + ".corrupt-" + std::to_string(stamp);
    for (int n = 1; fs::exists(aside, ec); ++n)  // never replace a file kept earlier
        aside = path_.string() + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        readOnly_ = true;
        noteError("save file " + path_.string() + " cannot be read and cannot be moved aside (" + ec.message() +
                  "); saving is off so that it is not overwritten");
        return;
    }
    keptAside_ = aside;
    noteError("save file " + path_.string() + " cannot be read; it was kept as " + aside.string() +
              " and the game starts from defaults");
}

void SaveStore::noteError(std::string message) const {
    std::fprintf(stderr, "[save] %s\n", message.c_str());
    lastError_ = std::move(message);
}

bool SaveStore::saveJson(const std::string& key, nlohmann::json value) {
    if (readOnly_) {
        noteError("save of \"" + key + "\" refused: the file in its place is not one this game may overwrite");
        return false;
    }
    if (!engine::isValidUtf8(key)) {
        noteError("save refused: a key is not valid UTF-8");
        return false;
    }
    if (auto problem = engine::jsonValueProblem(value, kMaxValueDepth)) {
        noteError("save of \"" + key + "\" refused: the value " + *problem);
        return false;
    }
    auto it = entries_.find(key);
    bool had = it != entries_.end();
    nlohmann::json old = had ? std::move(*it) : nlohmann::json();
    entries_[key] = std::move(value);
    if (writeFile()) return true;
    if (had) entries_[key] = std::move(old);
    else entries_.erase(key);
    return false;
}

bool SaveStore::saveMany(const nlohmann::json& entries) {
    if (!entries.is_object()) {
        noteError("a save of many keys takes a map of key to value");
        return false;
    }
    if (entries.empty()) return true;
    if (readOnly_) {
        noteError("save of " + std::to_string(entries.size()) +
                  " keys refused: the file in its place is not one this game may overwrite");
        return false;
    }
    // Checked whole before anything changes: one bad value refuses them all.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!engine::isValidUtf8(it.key())) {
            noteError("save refused: a key is not valid UTF-8");
            return false;
        }
        if (auto problem = engine::jsonValueProblem(it.value(), kMaxValueDepth)) {
            noteError("save of \"" + it.key() + "\" refused: the value " + *problem);
            return false;
        }
    }
    // Only the values being replaced are kept for a failed write, not the whole store.
    std::vector<std::pair<std::string, std::optional<nlohmann::json>>> before;
    before.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto old = entries_.find(it.key());
        if (old == entries_.end()) {
            before.emplace_back(it.key(), std::nullopt);
        } else {
            before.emplace_back(it.key(), std::move(*old));
        }
        entries_[it.key()] = it.value();
    }
    if (writeFile()) return true;
    for (auto& [key, value] : before) {
        if (value) entries_[key] = std::move(*value);
        else entries_.erase(key);
    }
    return false;
}

bool SaveStore::writeFile() {
    std::string text;
    try {
        // The document {"entries": ..., "format": ...} written out as its dump would be, without
        // copying the entries into it.
        text = "{\"entries\":";
        text += entries_.dump();
        text += ",\"format\":\"";
        text += kFormat;
        text += "\"}";
    } catch (const std::exception& e) {
        noteError("save file " + path_.string() + " was not written (" + e.what() + "); the previous save is kept");
        return false;
    }
    fs::path tmp = path_.string() + ".tmp";
    auto fail = [&](const std::string& what, int fd) {
        if (fd >= 0) ::close(fd);
        noteError("save file " + path_.string() + " was not written (" + what + "); the previous save is kept");
        return false;
    };
    if (fault_ == FaultPoint::BeforeWrite) return fail("stopped before writing", -1);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::strerror(errno), -1);
    if (fault_ == FaultPoint::HalfWritten) {
        writeAll(fd, text.data(), text.size() / 2);
        return fail("stopped half-way through writing", fd);
    }
    if (!writeAll(fd, text.data(), text.size())) return fail(std::strerror(errno), fd);
    if (fault_ == FaultPoint::BeforeFlush) return fail("stopped before flushing", fd);
    // The data reaches the disk before the rename, so the name never points at a torn file. The
    // folder itself is not synced: after a power cut the rename may be lost, which leaves the
    // previous complete file, and a save stays cheap enough to run on every change.
    if (::fdatasync(fd) != 0) return fail(std::strerror(errno), fd);
    ::close(fd);
    if (fault_ == FaultPoint::BeforeRename) return fail("stopped before renaming", -1);
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail(std::strerror(errno), -1);
    onDisk_ = identityOf(path_);
    return true;
}

SaveStore::FileIdentity SaveStore::identityOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool SaveStore::matchesDisk() const { return identityOf(path_) == onDisk_; }

bool SaveStore::deleteAll() {
    std::error_code ec;
    auto status = fs::symlink_status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
        noteError("save path " + path_.string() + " is not a file; it was not deleted");
        return false;
    }
    fs::remove(path_, ec);
    if (ec) {
        noteError("save file " + path_.string() + " could not be deleted: " + ec.message());
        return false;
    }
    onDisk_ = {};
    entries_ = nlohmann::json::object();
    readOnly_ = false;
    return true;
}

SaveStore& SaveFiles::open(const fs::path& path) {
    for (auto& store : stores_) {
        if (store->path() != path) continue;
        // Read again in place, so a caller still holding the store sees the new values.
        if (!store->matchesDisk()) *store = SaveStore(path);
        return *store;
    }
    stores_.push_back(std::make_unique<SaveStore>(path));
    return *stores_.back();
}

}  // namespace platform::save
