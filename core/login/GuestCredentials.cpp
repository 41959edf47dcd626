/*
 * Pairs the device identifier with a stored secret, replacing one shorter than 32 characters.
 */
#include "core/login/GuestCredentials.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/signin/RandomSecret.h"

GuestCredentials GuestCredentials::ForInstall(engine::World& world) {
    engine::Preferences& prefs = world.preferences();
    GuestCredentials c;
    c.id = world.device().uniqueIdentifier();
    c.secret = prefs.getString(kSecretKey);
    // 32 random bytes: 256 bits, far past what guessing could reach.
    if (c.secret.size() < 32) {
        c.secret = platform::signin::RandomSecretHex(32);
        prefs.setString(kSecretKey, c.secret);
        if (!prefs.flush()) {
            engine::logError("signin", "the guest account's secret could not be kept");
            // A secret that was not stored would be lost at the next start, locking the account
            // made with it, so it is withdrawn and empty fields are returned.
            prefs.deleteKey(kSecretKey);
            return {};
        }
    }
    return c;
}
