/*
 * Answers questions about the device and keeps one lasting identifier. The identifier is looked up
 * in memory, then in the preference store, then in the file "device-id", and made at random only
 * if none holds a valid one. Since the first answer is cached, attachPreferences() must run before
 * uniqueIdentifier() for the store to be used.
 */
#include "engine/device/Device.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/device/Preferences.h"

namespace engine {
namespace fs = std::filesystem;

#ifndef GAME_APP_VERSION
#define GAME_APP_VERSION "1.0.0"
#endif

Device::Device(std::string userDir) : userDir_(std::move(userDir)), appVersion_(GAME_APP_VERSION) {
    if (const char* lang = std::getenv("GAME_SYSTEM_LANGUAGE")) systemLanguage_ = lang;
}

const std::string& Device::uniqueIdentifier() {
    if (!uniqueId_.empty()) return uniqueId_;
    auto valid = [](const std::string& id) {
        // Exactly 32 lowercase hex digits; a damaged or cut-off value is treated as missing.
        return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    if (preferences_) {
        std::string kept = preferences_->getString(kIdentifierKey);
        if (valid(kept)) return uniqueId_ = kept;
    }
    fs::path file = fs::path(userDir_) / "device-id";
    std::string id;
    {
        std::ifstream in(file);
        if (!(in && std::getline(in, id) && valid(id))) id.clear();
    }
    if (id.empty()) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    }
    std::error_code ec;
    if (preferences_) {
        preferences_->setString(kIdentifierKey, id);
        // The old file goes only after the store has been written, so a failed flush leaves it in
        // place.
        if (preferences_->flush()) fs::remove(file, ec);
        else logWarning("device", "cannot keep the device identifier in ", preferences_->file());
    } else {
        fs::create_directories(userDir_, ec);
        std::ofstream out(file, std::ios::trunc);
        if (out) out << id << '\n';
        else logWarning("device", "cannot keep the device identifier in ", file.string());
    }
    // Set even when saving failed, so the answer stays the same for this run.
    uniqueId_ = id;
    return uniqueId_;
}

int64_t Device::nowMs() const {
    using namespace std::chrono;
    // A held clock ignores the offset.
    if (held_) return heldMs_;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + clockOffsetMs_;
}

void Device::openURL(const std::string& url) {
    logInfo("device", "open page ", url);
    openedURLs_.push_back(url);
    if (urlOpener) urlOpener(url);
}

std::string defaultUserDir(const std::string& appName) {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("GAME_USER_DIR"); env && *env) return env;
    const char* home = std::getenv("HOME");
    fs::path p = fs::path(home && *home ? home : ".") / ".local" / "share" / appName;
    return p.string();
}

}  // namespace engine
