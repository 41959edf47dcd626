#pragma once
// Identity tokens of the local device sign-in stand-ins: a JSON claim set and its MAC
// (libsodium crypto_auth, HMAC-SHA512-256) under a key that comes from a setting.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::signin {

struct IdentityKey {
    std::array<unsigned char, 32> bytes{};

    // 64 hex digits; nullopt for anything else.
    static std::optional<IdentityKey> fromHex(const std::string& hex);
    // The setting GAME_IDENTITY_KEY when set; otherwise the key file at `file`, created with a
    // fresh random key (owner-only permissions) the first time.
    static std::optional<IdentityKey> fromSetting(const std::filesystem::path& file, std::string* error = nullptr);
    static IdentityKey random();
};

struct IdentityClaims {
    std::string issuer;    // "local-google" or "local-apple"
    std::string audience;  // the game's app id
    std::string subject;   // stable account id at the provider
    std::string email;
    int64_t issuedMs = 0;
    int64_t expiresMs = 0;
};

std::string signIdentityToken(const IdentityClaims& claims, const IdentityKey& key);

// Checks the MAC, the issuer, the audience and the time window. On failure returns nullopt and
// tells why in `why` (never includes the token).
std::optional<IdentityClaims> verifyIdentityToken(const std::string& token, const IdentityKey& key,
                                                  const std::string& expectedIssuer,
                                                  const std::string& expectedAudience, int64_t nowMs,
                                                  std::string& why);

inline constexpr const char* kGoogleIssuer = "local-google";
inline constexpr const char* kAppleIssuer = "local-apple";

}  // namespace platform::signin
