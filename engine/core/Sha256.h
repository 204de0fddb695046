#pragma once
#include <string>

namespace engine {

// The SHA-256 digest of bytes, as 64 lowercase hex digits.
std::string Sha256Hex(const std::string& bytes);

}  // namespace engine
