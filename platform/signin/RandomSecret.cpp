/*
 * Fills a buffer through libsodium, hex-encodes it and wipes the raw bytes before returning.
 */
#include "platform/signin/RandomSecret.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace platform::signin {

std::string RandomSecretHex(std::size_t bytes) {
    // Repeat calls return 1, so only a real failure throws.
    if (sodium_init() < 0) throw std::runtime_error("crypto library failed to start");
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a terminating NUL: 16 bytes need 33 chars, and pop_back leaves
    // 32.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    sodium_memzero(raw.data(), raw.size());
    hex.pop_back();
    return hex;
}

}  // namespace platform::signin
