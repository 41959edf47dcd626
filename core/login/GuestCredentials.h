#pragma once
// The guest account of this install: the device identifier is its id, and its password is a
// random secret made once per install and kept next to the identifier in the device preference
// store (a file only its owner may read). The two are written together and lost together. The
// secret goes to the game server only: it is never logged, shown, saved or sent anywhere else.

#include <string>

namespace engine {
class World;
}

struct GuestCredentials {
    static constexpr const char* kSecretKey = "GuestAccountSecret";

    std::string id;
    std::string secret;

    // Makes the secret on first use; empty fields when the store cannot be written.
    static GuestCredentials ForInstall(engine::World& world);
};
