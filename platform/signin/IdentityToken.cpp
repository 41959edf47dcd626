/*
 * Builds and checks two-part tokens: the claims as JSON text, a dot, then a MAC of that text, each
 * part in URL-safe base64 without padding. Signing and verifying use the same symmetric key, so a
 * holder of the key can do both. The key comes from the environment, from a file, or from fresh
 * random bytes that are then written to that file. Verification checks the MAC over the decoded
 * bytes before it parses them, then judges issuer, audience, subject and times in that order.
 */
#include "platform/signin/IdentityToken.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <nlohmann/json.hpp>

namespace platform::signin {

namespace {
// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, hence the
// test for >= 0. The local static runs it once, even when several threads arrive together.
bool sodiumReady() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string toBase64(const unsigned char* data, size_t n) {
    // The encoded length counts the terminating NUL that libsodium writes, so the resize below
    // drops it: 32 bytes need 44 here and end as 43 characters.
    std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), data, n, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::optional<std::string> fromBase64(const std::string& text) {
    // Four base64 characters carry three bytes, so the text's own length is always room enough; 43
    // characters decode to 32 bytes and the string is then cut to that.
    std::string out(text.size(), '\0');
    size_t len = 0;
    // With no ignore list and no end pointer, a character outside the alphabet makes the whole
    // decode fail instead of ending it early.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

// Clock difference tolerated between signer and verifier, applied to both the expiry and the issue
// time.
constexpr int64_t kLeewayMs = 60'000;

// Times in a token are the sender's; one near the end of the range must not wrap around.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    // A sum can only overflow when both operands have the same sign, so the sign of b tells which
    // end was passed: INT64_MAX - 1000 plus 60000 gives INT64_MAX.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}
}  // namespace

std::optional<IdentityKey> IdentityKey::fromHex(const std::string& hex) {
    if (!sodiumReady() || hex.size() != 64) return std::nullopt;
    IdentityKey key;
    size_t len = 0;
    if (sodium_hex2bin(key.bytes.data(), key.bytes.size(), hex.data(), hex.size(), nullptr, &len, nullptr) != 0 ||
        len != key.bytes.size())
        return std::nullopt;
    return key;
}

IdentityKey IdentityKey::random() {
    sodiumReady();
    IdentityKey key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    return key;
}

std::optional<IdentityKey> IdentityKey::fromSetting(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<IdentityKey> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // An empty variable counts as unset. A malformed one is an error and does not fall through to
    // the file, which could hold a different key.
    if (const char* env = std::getenv("GAME_IDENTITY_KEY"); env && *env) {
        if (auto key = fromHex(env)) return key;
        return fail("GAME_IDENTITY_KEY must be 64 hex digits");
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string hex;
        in >> hex;
        // A file that holds something else is reported and left as it is; a new key would make
        // tokens signed with the old one fail.
        if (auto key = fromHex(hex)) return key;
        return fail("identity key file " + file.string() + " is not 64 hex digits");
    }
    IdentityKey key = random();
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, key.bytes.data(), key.bytes.size());
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    {
        std::ofstream out(file, std::ios::trunc);
        if (!out) return fail("cannot write identity key file " + file.string());
        out << hex << '\n';
    }
    ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    sodium_memzero(hex, sizeof hex);
    return key;
}

std::string signIdentityToken(const IdentityClaims& c, const IdentityKey& key) {
    sodiumReady();
    nlohmann::json claims{{"iss", c.issuer}, {"aud", c.audience}, {"sub", c.subject},
                          {"email", c.email}, {"iat", c.issuedMs}, {"exp", c.expiresMs}};
    std::string payload = claims.dump();
    unsigned char mac[crypto_auth_BYTES];
    // The MAC covers the exact bytes that are encoded into the token, so the verifier never has to
    // rebuild the JSON and key order or spacing cannot matter.
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), key.bytes.data());
    return toBase64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) + "." +
           toBase64(mac, sizeof mac);
}

std::optional<IdentityClaims> verifyIdentityToken(const std::string& token, const IdentityKey& key,
                                                  const std::string& expectedIssuer,
                                                  const std::string& expectedAudience, int64_t nowMs,
                                                  std::string& why) {
    if (!sodiumReady()) {
        why = "crypto library unavailable";
        return std::nullopt;
    }
    // Splits at the first dot. A dot is not in the base64 alphabet, so a second one makes the MAC
    // part fail to decode.
    auto dot = token.find('.');
    if (token.empty() || token.size() > 8192 || dot == std::string::npos) {
        why = "malformed identity token";
        return std::nullopt;
    }
    auto payload = fromBase64(token.substr(0, dot));
    auto mac = fromBase64(token.substr(dot + 1));
    // crypto_auth_verify takes no MAC length and reads crypto_auth_BYTES, so the size has to be
    // checked first.
    if (!payload || !mac || mac->size() != crypto_auth_BYTES) {
        why = "malformed identity token";
        return std::nullopt;
    }
    if (crypto_auth_verify(reinterpret_cast<const unsigned char*>(mac->data()),
                           reinterpret_cast<const unsigned char*>(payload->data()), payload->size(),
                           key.bytes.data()) != 0) {
        why = "identity token signature does not verify";
        return std::nullopt;
    }
    // With exceptions off, bad JSON yields a discarded value; the first at() below then throws,
    // and the catch reports it like a missing claim.
    auto claims = nlohmann::json::parse(*payload, nullptr, false);
    IdentityClaims c;
    try {
        c.issuer = claims.at("iss").get<std::string>();
        c.audience = claims.at("aud").get<std::string>();
        c.subject = claims.at("sub").get<std::string>();
        c.email = claims.value("email", std::string());
        // Whole numbers within 64 signed bits only: a larger one would wrap to a negative time.
        for (const char* k : {"iat", "exp"}) {
            const auto& t = claims.at(k);
            if (!t.is_number_integer() || (t.is_number_unsigned() && t.get<uint64_t>() > uint64_t(INT64_MAX)))
                throw std::out_of_range("time claim");
        }
        c.issuedMs = claims.at("iat").get<int64_t>();
        c.expiresMs = claims.at("exp").get<int64_t>();
    } catch (const std::exception&) {
        why = "identity token claims are incomplete";
        return std::nullopt;
    }
    // The first failed check names the reason, and success leaves `why` untouched. With an expiry
    // of 1,000,000 the token is accepted up to 1,060,000 and refused from 1,060,001.
    if (c.issuer != expectedIssuer) why = "identity token is from another provider";
    else if (c.audience != expectedAudience) why = "identity token is for another app";
    else if (c.subject.empty()) why = "identity token has no subject";
    else if (nowMs > saturatingAdd(c.expiresMs, kLeewayMs)) why = "identity token has expired";
    else if (c.issuedMs > saturatingAdd(nowMs, kLeewayMs)) why = "identity token is not valid yet";
    else return c;
    return std::nullopt;
}

}  // namespace platform::signin
