#pragma once
// The local save file: typed values under string keys in one JSON file. Every save rewrites the
// file through a temporary copy that is flushed and renamed over the old one, so a crash leaves
// the old file or the new one, never a torn one. A file that cannot be read is moved aside and
// reported, never overwritten.
//
// Durability: a save survives the process being killed at any moment. The folder is not synced,
// so a power cut may lose the most recent saves (the file is then an older complete one).
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::save {

// Where a save may be made to stop, to show what a crash at that moment leaves behind.
enum class FaultPoint { None, BeforeWrite, HalfWritten, BeforeFlush, BeforeRename };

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

    // Opens (does not create) the save file at `path`; a missing file is an empty store.
    explicit SaveStore(std::filesystem::path path);

    bool hasKey(const std::string& key) const { return entries_.contains(key); }

    // Types: int, long long, float, double, bool, std::string, vectors of these (nested vectors for
    // grids, sizes kept) and nlohmann::json for lists of records. False (and logged) when the value
    // cannot be stored (text that is not UTF-8, a number that is not finite, nesting deeper than
    // kMaxValueDepth) or the file could not be written; the old value is kept then, in memory and
    // on disk. Never throws.
    template <class T>
    bool save(const std::string& key, const T& value) {
        return saveJson(key, nlohmann::json(value));
    }

    // Writes every key of `entries` (an object of key to value) in one rewrite of the file: after a
    // crash the file holds all of them or none. False when the file could not be written; then no
    // key changes, in memory or on disk.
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

    // Removes the file and every key; false when the file could not be removed (or the path is not
    // a file), and then nothing is forgotten.
    bool deleteAll();

    // The last problem met (empty when none): an unreadable file kept aside, a failed write, ...
    const std::string& lastError() const { return lastError_; }
    // Where an unreadable file was moved, empty when none was.
    const std::filesystem::path& keptAside() const { return keptAside_; }
    const std::filesystem::path& path() const { return path_; }

    void setFaultForTest(FaultPoint p) { fault_ = p; }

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
    static FileIdentity identityOf(const std::filesystem::path& path);
    bool saveJson(const std::string& key, nlohmann::json value);
    bool writeFile();
    void noteError(std::string message) const;

    std::filesystem::path path_;
    nlohmann::json entries_ = nlohmann::json::object();
    mutable std::string lastError_;
    std::filesystem::path keptAside_;
    bool readOnly_ = false;  // an unreadable file could not be moved aside: never write over it
    FaultPoint fault_ = FaultPoint::None;
    FileIdentity onDisk_;
};

// The save files a world has open: one store per path, read once and kept, so a save neither
// reads nor copies the file's values again. A file changed behind the store's back (another
// program, a test putting a fixture in place) is read again before it is used.
class SaveFiles {
public:
    template <class World>
    explicit SaveFiles(World&) {}
    SaveStore& open(const std::filesystem::path& path);

private:
    std::vector<std::unique_ptr<SaveStore>> stores_;
};

}  // namespace platform::save
