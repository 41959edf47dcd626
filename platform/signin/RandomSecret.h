#pragma once
// Secrets made on the device: bytes from the system's cryptographic random source, as hex.
#include <cstddef>
#include <string>

namespace platform::signin {

// 2 x `bytes` lowercase hex digits.
std::string RandomSecretHex(std::size_t bytes);

}  // namespace platform::signin
