#pragma once
// Stand-ins for the device's Google games sign-in and Apple sign-in. A local account configured
// on the "device" plays the signed-in user; its identity tokens are signed with the identity key,
// so the service can tell them from forged ones.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/signin/IdentityToken.h"

namespace platform::signin {

struct DeviceAccount {
    std::string subject;  // the provider's stable id of the user
    std::string email;
    std::string displayName;
};

struct LocalProviderSettings {
    IdentityKey key;
    std::string appId;  // audience written into the tokens
    std::function<int64_t()> clockMs;  // UTC milliseconds
    int64_t tokenLifetimeMs = 3'600'000;
};

class LocalGoogleSignIn {
public:
    explicit LocalGoogleSignIn(LocalProviderSettings settings);

    // The user the device is signed in with at the provider; nullopt: nobody (authentication fails).
    void setDeviceAccount(std::optional<DeviceAccount> account) { account_ = std::move(account); }

    void configure(bool requestEmail, bool requestIdToken);
    void activate() { active_ = true; }
    bool isAuthenticated() const { return authenticated_; }
    // The result is handed to `done` before this returns.
    void authenticate(const std::function<void(bool success)>& done);
    // Empty unless authenticated and an identity token was requested.
    std::string idToken() const;
    std::string email() const;
    std::string displayName() const;
    void signOut() { authenticated_ = false; }

private:
    LocalProviderSettings settings_;
    std::optional<DeviceAccount> account_;
    bool requestEmail_ = false, requestIdToken_ = false, active_ = false, authenticated_ = false;
};

struct AppleSignInResult {
    std::string error;  // empty on success
    std::string identityToken;
    std::string email;
};

class LocalAppleSignIn {
public:
    explicit LocalAppleSignIn(LocalProviderSettings settings);
    void setDeviceAccount(std::optional<DeviceAccount> account) { account_ = std::move(account); }
    // The result is handed to `done` before this returns.
    void signIn(const std::function<void(const AppleSignInResult&)>& done);

private:
    LocalProviderSettings settings_;
    std::optional<DeviceAccount> account_;
};

}  // namespace platform::signin
