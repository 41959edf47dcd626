/*
 * Keeps settings as one JSON object in memory, loaded once by the constructor. The setters and
 * deletions touch only that object; flush() must be called to put changes on disk. Getters return
 * the fallback when a key is absent or holds the wrong kind of value, so callers need no check of
 * their own.
 */
#include "engine/device/Preferences.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

Preferences::Preferences(std::string file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) return;
    // Parsing without exceptions turns bad text into a discarded value, which fails the object
    // test below, as does valid JSON such as a list.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) {
        values_ = std::move(j);
    } else {
        // Keep the unreadable file for inspection instead of overwriting it at the next flush.
        std::error_code ec;
        fs::rename(file_, file_ + ".broken", ec);
        logError("preferences", "the preference file ", file_, " could not be read; kept as ", file_, ".broken");
    }
}

bool Preferences::hasKey(const std::string& key) const { return values_.contains(key); }
void Preferences::deleteKey(const std::string& key) { values_.erase(key); }
void Preferences::deleteAll() { values_ = nlohmann::json::object(); }
void Preferences::setInt(const std::string& key, int v) { values_[key] = v; }
void Preferences::setFloat(const std::string& key, float v) { values_[key] = v; }
void Preferences::setString(const std::string& key, const std::string& v) { values_[key] = v; }

int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    // Whole and fractional numbers are both accepted: a stored 2.7 reads as 2, while the text "5"
    // gives the fallback.
    return it != values_.end() && it->is_number() ? it->get<int>() : fallback;
}
float Preferences::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool Preferences::flush() {
    std::error_code ec;
    fs::path target(file_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed over it at the end, so a failure on the way leaves the
    // previous file whole.
    std::string tmp = file_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            logError("preferences", "cannot write ", tmp);
            return false;
        }
        // The store holds the guest account's secret: only its owner may read it. The rights are
        // set before anything is written into the file.
        fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        if (ec) {
            logError("preferences", "cannot make ", tmp, " private: ", ec.message());
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
        out << values_.dump(2);
        // Pushes buffered text out so that a full disk shows in the stream state before the
        // rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(tmp, file_, ec);
    if (ec) {
        logError("preferences", "cannot replace ", file_, ": ", ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
