#pragma once
// What the game asks of the device: a unique identifier (made once and kept in the user folder),
// the platform, the app version text, the system language and the screen size. All but the
// identifier are settings, so tests and the front end can choose them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Preferences;

class Device {
public:
    explicit Device(std::string userDir);

    // Made once per install. With a preference store attached it lives there, next to what other
    // code keeps with it (the guest account's secret), so both are kept or lost together; an
    // identifier an older version left in the file "device-id" moves into the store.
    const std::string& uniqueIdentifier();
    void attachPreferences(Preferences* preferences) { preferences_ = preferences; }
    static constexpr const char* kIdentifierKey = "DeviceUniqueIdentifier";
    const std::string& platform() const { return platform_; }
    void setPlatform(std::string p) { platform_ = std::move(p); }
    const std::string& appVersion() const { return appVersion_; }
    void setAppVersion(std::string v) { appVersion_ = std::move(v); }
    // Names such as "Korean", "English", "Japanese", "Turkish", "ChineseTraditional".
    const std::string& systemLanguage() const { return systemLanguage_; }
    void setSystemLanguage(std::string l) { systemLanguage_ = std::move(l); }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }
    const std::string& userDir() const { return userDir_; }
    // The device's clock: UTC milliseconds since 1970, the system's time moved by an offset that
    // tests and the driver set to travel in time.
    int64_t nowMs() const;
    int64_t clockOffsetMs() const { return clockOffsetMs_; }
    void setClockOffsetMs(int64_t ms) { clockOffsetMs_ = ms; }
    // Stops the clock at a UTC time (tests whose texts follow the clock to the second); a
    // released clock runs again from the system's time and the offset.
    void holdClockAt(int64_t utcMs) { held_ = true; heldMs_ = utcMs; }
    void releaseClock() { held_ = false; }

    // Opens a web or store page. Every address asked for is recorded (headless that is all that
    // happens); a front end that can show pages sets `urlOpener`.
    void openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    std::function<void(const std::string&)> urlOpener;

private:
    std::string userDir_;
    std::string uniqueId_;
    Preferences* preferences_ = nullptr;
    std::string platform_ = "Linux";
    std::string appVersion_;  // the build's version (the project's major.minor.patch)
    std::string systemLanguage_ = "English";
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    int64_t clockOffsetMs_ = 0;
    bool held_ = false;
    int64_t heldMs_ = 0;
    std::vector<std::string> openedURLs_;
};

// The folder for files the app keeps between runs: $GAME_USER_DIR when set, otherwise
// ~/.local/share/<appName> (created on demand); the app names itself in WorldConfig.
std::string defaultUserDir(const std::string& appName);

}  // namespace engine
