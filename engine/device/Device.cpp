#include "engine/device/Device.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

Device::Device(std::string userDir) : userDir_(std::move(userDir)) {
    if (const char* lang = std::getenv("GAME_SYSTEM_LANGUAGE")) systemLanguage_ = lang;
}

const std::string& Device::uniqueIdentifier() {
    if (!uniqueId_.empty()) return uniqueId_;
    fs::path file = fs::path(userDir_) / "device-id";
    std::ifstream in(file);
    std::string id;
    if (in && std::getline(in, id) && id.size() == 32) {
        uniqueId_ = id;
        return uniqueId_;
    }
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    std::error_code ec;
    fs::create_directories(userDir_, ec);
    std::ofstream out(file, std::ios::trunc);
    if (out) out << id << '\n';
    else logWarning("device", "cannot keep the device identifier in ", file.string());
    uniqueId_ = id;
    return uniqueId_;
}

int64_t Device::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + clockOffsetMs_;
}

void Device::openURL(const std::string& url) {
    logInfo("device", "open page ", url);
    openedURLs_.push_back(url);
    if (urlOpener) urlOpener(url);
}

std::string defaultUserDir() {
    if (const char* env = std::getenv("GAME_USER_DIR"); env && *env) return env;
    const char* home = std::getenv("HOME");
    fs::path p = fs::path(home && *home ? home : ".") / ".local" / "share" / "castle-heroes";
    return p.string();
}

}  // namespace engine
