/*
 * Reads or makes the install's identity key, then builds the Google and Apple sign-ins from one
 * group of settings, so both sign with the same key and app id.
 */
#include "core/login/DeviceSignIn.h"

#include <chrono>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

DeviceSignIn::DeviceSignIn(engine::World& world) {
    std::string error;
    key_ = platform::signin::IdentityKey::fromSetting(std::filesystem::path(world.device().userDir()) / kKeyFileName,
                                                      &error);
    if (!key_) engine::logError("signin", "no identity key: ", error);
    platform::signin::LocalProviderSettings settings;
    // Without a key the stand-ins still answer; their tokens are then refused by the server.
    settings.key = key_ ? *key_ : platform::signin::IdentityKey::random();
    settings.appId = kAppId;
    // Token times come from the system clock, so an offset set on the device's clock does not
    // shift them.
    settings.clockMs = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    google_ = std::make_unique<platform::signin::LocalGoogleSignIn>(settings);
    apple_ = std::make_unique<platform::signin::LocalAppleSignIn>(settings);
}
