/*
 * Makes random device keys, checks their form and hashes texts with SHA-256, with one helper
 * turning bytes into lowercase hex. When the random source or the digest fails, it throws instead
 * of returning a partial result.
 */
#include "server/DeviceKey.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <stdexcept>

namespace server {

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Hex(const unsigned char* bytes, size_t size) {
  std::string text;
  text.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // The high half goes first: byte 0xA7 gives 10 and 7, so "a7".
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 15];
  }
  return text;
}

}  // namespace

std::string NewDeviceKey() {
  unsigned char bytes[16];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    // getrandom may deliver fewer bytes than asked, so each round continues after those already
    // filled.
    ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) throw std::runtime_error("no random bytes for a device key");
    filled += static_cast<size_t>(got);
  }
  return Hex(bytes, sizeof bytes);
}

bool IsDeviceKey(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Hex(digest, size);
}

}  // namespace server
