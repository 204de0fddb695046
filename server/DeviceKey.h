#pragma once

#include <string>

namespace server {

// A device's secret: 128 random bits as 32 lowercase hex digits. The server keeps only its hash.
std::string NewDeviceKey();

// True for a text of the form NewDeviceKey makes.
bool IsDeviceKey(const std::string& text);

// The SHA-256 of text, as 64 lowercase hex digits.
std::string Sha256Hex(const std::string& text);

// What the store keeps of a key.
inline std::string KeyHash(const std::string& key) { return Sha256Hex(key); }

// The leaderboard tag of a key: the first 16 hex digits of its hash. The game puts it in the
// page's address to find its own row; it tells nothing of the key.
inline constexpr size_t kKeyTagLength = 16;
inline std::string KeyTag(const std::string& key) { return KeyHash(key).substr(0, kKeyTagLength); }

}  // namespace server
