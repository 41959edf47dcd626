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
#include "platform/save/SaveWriter.h"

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

SaveStore::SaveStore(fs::path path, WriteMode mode)
    : path_(std::move(path)), tmp_(path_.string() + ".tmp"), mode_(mode) {
    // A second store of this file (a test, another screen reading it by path) reads what the
    // game saved last, not what happened to be on disk.
    waitForWritesTo(path_, this);
    if (mode_ == WriteMode::Behind) {
        writer_ = std::make_unique<Writer>();
        registerWriter(this);
    }
    readFile();
}

void SaveStore::readFile() {
    std::error_code ec;
    fs::remove(tmp_, ec);  // left by a save that never finished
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
    setOnDisk(identityOf(path_));
    // Writing walks values recursively, so a file nested deeper than any save makes is refused
    // before it is parsed, as unreadable.
    const std::string raw = text.str();
    nlohmann::json doc;
    if (engine::jsonTextDepth(raw, kMaxFileDepth) <= kMaxFileDepth) doc = nlohmann::json::parse(raw, nullptr, false);
    if (doc.is_object() && doc.value("format", "") == kFormat && doc.contains("entries") &&
        doc["entries"].is_object()) {
        entries_ = std::move(doc["entries"]);
        try {
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                std::string piece = nlohmann::json(it.key()).dump() + ':' + it.value().dump();
                piecesBytes_ += piece.size();
                pieces_.emplace_hint(pieces_.end(), it.key(), std::move(piece));
            }
        } catch (const std::exception& e) {
            // The parser only hands over values it can write back; should one slip through, the
            // file is not trusted to be rewritten.
            readOnly_ = true;
            noteError("save file " + path_.string() + " holds a value that cannot be written back (" + e.what() +
                      "); saving is off so that it is not overwritten");
        }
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

namespace {
std::string pieceOf(const std::string& key, const nlohmann::json& value) {
    return nlohmann::json(key).dump() + ':' + value.dump();
}
}  // namespace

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
    std::string piece;
    try {
        piece = pieceOf(key, value);
    } catch (const std::exception& e) {
        noteError("save of \"" + key + "\" refused: the value cannot be written (" + e.what() + ")");
        return false;
    }
    auto it = entries_.find(key);
    bool had = it != entries_.end();
    nlohmann::json old = had ? std::move(*it) : nlohmann::json();
    entries_[key] = std::move(value);
    std::string& slot = pieces_[key];
    std::string oldPiece = std::move(slot);
    piecesBytes_ += piece.size() - oldPiece.size();
    slot = std::move(piece);
    if (writeFile()) return true;
    piecesBytes_ += oldPiece.size() - slot.size();
    if (had) {
        entries_[key] = std::move(old);
        slot = std::move(oldPiece);
    } else {
        entries_.erase(key);
        pieces_.erase(key);
    }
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
    std::vector<std::string> pieces;
    pieces.reserve(entries.size());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!engine::isValidUtf8(it.key())) {
            noteError("save refused: a key is not valid UTF-8");
            return false;
        }
        if (auto problem = engine::jsonValueProblem(it.value(), kMaxValueDepth)) {
            noteError("save of \"" + it.key() + "\" refused: the value " + *problem);
            return false;
        }
        try {
            pieces.push_back(pieceOf(it.key(), it.value()));
        } catch (const std::exception& e) {
            noteError("save of \"" + it.key() + "\" refused: the value cannot be written (" + e.what() + ")");
            return false;
        }
    }
    // Only the values being replaced are kept for a failed write, not the whole store.
    struct Before {
        std::string key;
        std::optional<nlohmann::json> value;
        std::string piece;
    };
    std::vector<Before> before;
    const bool keepOld = mode_ == WriteMode::Now;
    if (keepOld) before.reserve(entries.size());
    size_t n = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it, ++n) {
        auto old = entries_.find(it.key());
        std::string& slot = pieces_[it.key()];
        const size_t oldSize = slot.size();
        if (keepOld) {
            if (old == entries_.end()) before.push_back({it.key(), std::nullopt, {}});
            else before.push_back({it.key(), std::move(*old), std::move(slot)});
        }
        piecesBytes_ += pieces[n].size() - oldSize;
        slot = std::move(pieces[n]);
        entries_[it.key()] = it.value();
    }
    if (writeFile()) return true;
    for (Before& b : before) {
        std::string& slot = pieces_[b.key];
        piecesBytes_ += b.piece.size() - slot.size();
        if (b.value) {
            entries_[b.key] = std::move(*b.value);
            slot = std::move(b.piece);
        } else {
            entries_.erase(b.key);
            pieces_.erase(b.key);
        }
    }
    return false;
}

std::string SaveStore::fileText() const {
    // The document {"entries": ..., "format": ...} exactly as dumping it would write it.
    static const std::string head = "{\"entries\":{";
    static const std::string tail = std::string("},\"format\":\"") + kFormat + "\"}";
    std::string text;
    text.reserve(head.size() + piecesBytes_ + pieces_.size() + tail.size());
    text += head;
    bool first = true;
    for (const auto& [key, piece] : pieces_) {
        if (!first) text += ',';
        first = false;
        text += piece;
    }
    text += tail;
    return text;
}

std::string SaveStore::writeTemp(const std::string& text, FaultPoint fault) const {
    if (fault == FaultPoint::BeforeWrite) return "stopped before writing";
    int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    auto fail = [fd](std::string what) {
        ::close(fd);
        return what;
    };
    if (fault == FaultPoint::HalfWritten) {
        writeAll(fd, text.data(), text.size() / 2);
        return fail("stopped half-way through writing");
    }
    if (!writeAll(fd, text.data(), text.size())) return fail(std::strerror(errno));
    if (fault == FaultPoint::BeforeFlush) return fail("stopped before flushing");
    // The data reaches the disk before the rename, so the name never points at a torn file. The
    // folder itself is not synced: after a power cut the rename may be lost, which leaves the
    // previous complete file, and a save stays cheap enough to run on every change.
    if (::fdatasync(fd) != 0) return fail(std::strerror(errno));
    ::close(fd);
    if (fault == FaultPoint::BeforeRename) return "stopped before renaming";
    return {};
}

bool SaveStore::writeFile() {
    if (mode_ == WriteMode::Behind) {
        queue(fileText());
        return true;
    }
    std::string text;
    try {
        text = fileText();
    } catch (const std::exception& e) {
        noteError("save file " + path_.string() + " was not written (" + e.what() + "); the previous save is kept");
        return false;
    }
    std::string error = writeTemp(text, fault_);
    if (error.empty() && ::rename(tmp_.c_str(), path_.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) {
        noteError("save file " + path_.string() + " was not written (" + error + "); the previous save is kept");
        return false;
    }
    onDisk_ = identityOf(path_);
    return true;
}

SaveStore::FileIdentity SaveStore::identityOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool SaveStore::deleteAll() {
    std::error_code ec;
    auto status = fs::symlink_status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
        noteError("save path " + path_.string() + " is not a file; it was not deleted");
        return false;
    }
    // Nothing queued may bring the file back after it is gone.
    dropQueued();
    fs::remove(path_, ec);
    if (ec) {
        noteError("save file " + path_.string() + " could not be deleted: " + ec.message());
        if (writer_) queue(fileText());  // what was dropped is still to be written
        return false;
    }
    setOnDisk({});
    entries_ = nlohmann::json::object();
    pieces_.clear();
    piecesBytes_ = 0;
    readOnly_ = false;
    return true;
}

void SaveStore::reload() {
    dropQueued();
    entries_ = nlohmann::json::object();
    pieces_.clear();
    piecesBytes_ = 0;
    lastError_.clear();
    keptAside_.clear();
    readOnly_ = false;
    setOnDisk({});
    readFile();
}

}  // namespace platform::save
