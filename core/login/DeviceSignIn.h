#pragma once
// The device's Google games sign-in and Apple sign-in: the local stand-ins of platform/signin,
// one pair per world. Their identity tokens are signed with the install's identity key (the
// setting GAME_IDENTITY_KEY, else the key file "identity-key" in the user folder), which the
// game server checks them with. Nobody is signed in at either provider until someone sets a
// device account (tests, or a front end that offers one).

#include <memory>
#include <optional>

#include "platform/signin/IdentityToken.h"
#include "platform/signin/LocalDeviceSignIn.h"

namespace engine {
class World;
}

class DeviceSignIn {
public:
    static constexpr const char* kKeyFileName = "identity-key";
    // The audience the tokens name and the server expects.
    static constexpr const char* kAppId = "castle-defence";

    explicit DeviceSignIn(engine::World& world);

    platform::signin::LocalGoogleSignIn& google() { return *google_; }
    platform::signin::LocalAppleSignIn& apple() { return *apple_; }
    // The key the server verifies tokens with; nullopt when none could be read or made.
    const std::optional<platform::signin::IdentityKey>& identityKey() const { return key_; }

private:
    std::optional<platform::signin::IdentityKey> key_;
    std::unique_ptr<platform::signin::LocalGoogleSignIn> google_;
    std::unique_ptr<platform::signin::LocalAppleSignIn> apple_;
};
