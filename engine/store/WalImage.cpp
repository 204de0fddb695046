#include "engine/store/WalImage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace engine {
namespace {

constexpr size_t kHeader = 32, kFrameHeader = 24;
// Far above any preference file; a log this size is not ours.
constexpr uintmax_t kMaxBytes = uintmax_t(1) << 30;

std::optional<std::string> ReadAll(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string out{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return out;
}

uint32_t Big32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

uint32_t Little32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at + 3])) << 24 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at]));
}

// The log's running checksum over b[at, at + n), n a multiple of 8, in the byte order the log's
// magic number names.
void Checksum(const std::string& b, size_t at, size_t n, bool bigEndian, uint32_t s[2]) {
  for (size_t i = at; i < at + n; i += 8) {
    const uint32_t x0 = bigEndian ? Big32(b, i) : Little32(b, i);
    const uint32_t x1 = bigEndian ? Big32(b, i + 4) : Little32(b, i + 4);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

}  // namespace

std::optional<std::string> WalImage(const std::string& path) {
  std::optional<std::string> image = ReadAll(path);
  if (!image) return std::nullopt;
  const std::optional<std::string> wal = ReadAll(path + "-wal");
  if (!wal || wal->size() < kHeader) return image;
  const std::string& w = *wal;
  const uint32_t magic = Big32(w, 0);
  if (magic != 0x377f0682 && magic != 0x377f0683) return image;
  const bool bigEndian = magic & 1;
  const uint32_t pageSize = Big32(w, 8);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return image;
  uint32_t sum[2] = {0, 0};
  Checksum(w, 0, 24, bigEndian, sum);
  if (sum[0] != Big32(w, 24) || sum[1] != Big32(w, 28)) return image;

  // Frames count from the header on, each chained to the checksum before it; the first whose
  // salt or checksum does not match ends the log (a torn write, or frames of an older log).
  std::map<uint32_t, size_t> uncommitted;
  for (size_t at = kHeader; at + kFrameHeader + pageSize <= w.size();
       at += kFrameHeader + pageSize) {
    if (Big32(w, at + 8) != Big32(w, 16) || Big32(w, at + 12) != Big32(w, 20)) break;
    Checksum(w, at, 8, bigEndian, sum);
    Checksum(w, at + kFrameHeader, pageSize, bigEndian, sum);
    if (sum[0] != Big32(w, at + 16) || sum[1] != Big32(w, at + 20)) break;
    const uint32_t page = Big32(w, at);
    if (page == 0) break;
    uncommitted[page] = at + kFrameHeader;
    if (const uint32_t pages = Big32(w, at + 4); pages != 0) {
      image->resize(size_t(pages) * pageSize, '\0');
      for (const auto& [number, from] : uncommitted)
        if (number <= pages)
          image->replace(size_t(number - 1) * pageSize, pageSize, w, from, pageSize);
      uncommitted.clear();
    }
  }
  return image;
}

}  // namespace engine
