#pragma once
// The local save file: typed values under string keys in one JSON file. Every save rewrites the
// file through a temporary copy that is flushed and renamed over the old one, so a crash leaves
// the old file or the new one, never a torn one. A file that cannot be read is moved aside and
// reported, never overwritten.
//
// Durability: a save survives the process being killed at any moment once it is on disk. The
// folder is not synced, so a power cut may lose the most recent saves (the file is then an older
// complete one). A store that writes behind (the game's) puts a save on disk a few milliseconds
// after the call returns; until then a kill leaves the file before it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::save {

// Where a save may be made to stop, to show what a crash at that moment leaves behind.
enum class FaultPoint { None, BeforeWrite, HalfWritten, BeforeFlush, BeforeRename };

// How a store's saves reach the disk.
enum class WriteMode {
    // The save call writes and syncs the file itself and answers whether it landed; a failed
    // write leaves memory as it was.
    Now,
    // The save call changes memory and hands the file's bytes to the store's own writer thread,
    // which writes them in order; bytes still queued when newer ones come are replaced by them,
    // so the file is always an older or the newest complete state. A failed write keeps the new
    // values in memory, is tried again with the next write, and is reported by
    // takeWriteFailure() and flush().
    Behind,
};

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Whether a stored value has the shape of T (so a wrong type falls back to the default).
template <class T>
bool fits(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) return j.is_boolean();
    else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) return false;
        if (j.is_number_unsigned()) return j.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
        long long v = j.get<long long>();
        return v >= static_cast<long long>(std::numeric_limits<T>::min()) &&
               v <= static_cast<long long>(std::numeric_limits<T>::max());
    } else if constexpr (std::is_floating_point_v<T>) return j.is_number();
    else if constexpr (std::is_same_v<T, std::string>) return j.is_string();
    else if constexpr (std::is_same_v<T, nlohmann::json>) return true;
    else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return false;
        for (const auto& e : j)
            if (!fits<typename T::value_type>(e)) return false;
        return true;
    } else {
        static_assert(!sizeof(T), "unsupported save type");
        return false;
    }
}
}  // namespace detail

class SaveStore {
public:
    static constexpr const char* kDefaultName = "SaveData1";
    // How deeply a saved value may nest lists and records; the game's own need three.
    static constexpr size_t kMaxValueDepth = 32;

    // Opens (does not create) the save file at `path`; a missing file is an empty store. Writes
    // another store of this process still has queued for the file land first, so what is read is
    // the latest save.
    explicit SaveStore(std::filesystem::path path, WriteMode mode = WriteMode::Now);
    // Waits for the last write (and tries a failed one once more).
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool hasKey(const std::string& key) const { return entries_.contains(key); }

    // Types: int, long long, float, double, bool, std::string, vectors of these (nested vectors for
    // grids, sizes kept) and nlohmann::json for lists of records. False (and logged) when the value
    // cannot be stored (text that is not UTF-8, a number that is not finite, nesting deeper than
    // kMaxValueDepth) or, writing now, the file could not be written; the old value is kept then,
    // in memory and on disk. Writing behind, true once the new file is queued. Never throws.
    template <class T>
    bool save(const std::string& key, const T& value) {
        return saveJson(key, nlohmann::json(value));
    }

    // Writes every key of `entries` (an object of key to value) in one rewrite of the file: after a
    // crash the file holds all of them or none. False when a value is refused or, writing now, the
    // file could not be written; then no key changes, in memory or on disk.
    bool saveMany(const nlohmann::json& entries);

    // The stored value, or `fallback` when the key is missing or holds another type (reported).
    template <class T>
    T load(const std::string& key, T fallback) const {
        auto it = entries_.find(key);
        if (it == entries_.end()) return fallback;
        if (!detail::fits<T>(*it)) {
            noteError("save key \"" + key + "\" holds another type; using its default");
            return fallback;
        }
        return it->template get<T>();
    }

    // Removes the file and every key (saves still queued are dropped); false when the file could
    // not be removed (or the path is not a file), and then nothing is forgotten.
    bool deleteAll();

    // Waits until every save made so far is on disk. A write that failed is tried once more with
    // what memory holds; false (and noted in lastError) when the file still lacks the newest saves.
    // Always true writing now: each save already answered for itself.
    bool flush();
    // Writing behind: the problem of a write the writer thread could not finish, given once and
    // noted in lastError; nothing when every write so far landed or was already reported.
    std::optional<std::string> takeWriteFailure();
    // Reads the file again, as a new store would; saves still queued are dropped, since the file
    // was changed by someone else after them.
    void reload();

    WriteMode writeMode() const { return mode_; }
    // Writing behind: files put in place so far (fewer than saves when queued ones were replaced
    // by newer ones).
    uint64_t filesWritten() const;

    // The last problem met (empty when none): an unreadable file kept aside, a failed write, ...
    const std::string& lastError() const { return lastError_; }
    // Where an unreadable file was moved, empty when none was.
    const std::filesystem::path& keptAside() const { return keptAside_; }
    const std::filesystem::path& path() const { return path_; }

    void setFaultForTest(FaultPoint p);

    // Whether the file on disk is still the one this store last read or wrote (same file, size
    // and change time): a store kept open is only trusted while it is.
    bool matchesDisk() const;

private:
    struct FileIdentity {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0, changed = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    struct Writer;
    enum class Placed { Done, ChangedOutside, Failed };

    static FileIdentity identityOf(const std::filesystem::path& path);
    void readFile();
    bool saveJson(const std::string& key, nlohmann::json value);
    // Writing now: writes and syncs the file. Writing behind: queues its bytes. False on failure.
    bool writeFile();
    std::string fileText() const;
    std::string writeTemp(const std::string& text, FaultPoint fault) const;
    Placed putInPlace(std::string& error);
    void queue(std::string text);
    void writerLoop();
    void waitIdle() const;
    void dropQueued();
    void setOnDisk(const FileIdentity& identity);
    void noteError(std::string message) const;
    // The stores of this process that write behind, so that a store opened later waits for them.
    static void registerWriter(SaveStore* store);
    static void unregisterWriter(SaveStore* store);
    static void waitForWritesTo(const std::filesystem::path& path, const SaveStore* self);

    std::filesystem::path path_;
    std::filesystem::path tmp_;
    WriteMode mode_;
    nlohmann::json entries_ = nlohmann::json::object();
    // Each key's `"key":value` text in the order the file lists them, so a save dumps only the
    // values it changes.
    std::map<std::string, std::string> pieces_;
    size_t piecesBytes_ = 0;
    mutable std::string lastError_;
    std::filesystem::path keptAside_;
    bool readOnly_ = false;  // an unreadable file could not be moved aside: never write over it
    // Writing behind, these two are shared with the writer thread and guarded by its lock.
    FaultPoint fault_ = FaultPoint::None;
    FileIdentity onDisk_;
    std::unique_ptr<Writer> writer_;  // writing behind only
};

// The save files a world has open: one store per path, read once and kept, so a save neither
// reads nor copies the file's values again. A file changed behind the store's back (another
// program, a test putting a fixture in place) is read again before it is used. The stores write
// behind, so the game thread never waits for the disk; a write that failed is reported in the
// game's log ("save" channel) at the end of the frame that follows it, and the world's shutdown
// waits for the last write.
class SaveFiles {
public:
    template <class World>
    explicit SaveFiles(World& world) {
        const int hook = world.addHook(World::Phase::LateFrame, [this] { reportFailedWrites(); });
        unhook_ = [&world, hook] { world.removeHook(hook); };
    }
    ~SaveFiles();
    SaveFiles(const SaveFiles&) = delete;
    SaveFiles& operator=(const SaveFiles&) = delete;

    SaveStore& open(const std::filesystem::path& path);
    // Waits until the saves made to `path` are on disk (nothing to do for a file not open); false
    // and reported when the file lacks the newest of them.
    bool flush(const std::filesystem::path& path);
    // The same for every open file.
    bool flushAll();
    // Logs the failed writes not reported yet; every frame does this.
    void reportFailedWrites();

private:
    std::vector<std::unique_ptr<SaveStore>> stores_;
    std::function<void()> unhook_;
};

}  // namespace platform::save
