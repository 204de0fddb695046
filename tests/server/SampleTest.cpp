/*
 * Checks the PNG encoder, and that the sample files in the source tree match those the server
 * generates. Pixels decodes images with zlib and its own chunk reader, and both tests compare its
 * result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "common/TempFolder.h"
#include "server/Sample.h"

namespace server {
namespace {

uint32_t Big32(const std::string& data, size_t at) {
  // The step through uint8_t stops a byte of 0x80 or more from being sign-extended where char is
  // signed.
  return (static_cast<uint32_t>(static_cast<uint8_t>(data[at])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(data[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(data[at + 3]));
}

// The header and the inflated pixel rows of a PNG, checking every chunk's CRC; empty when broken.
std::string Pixels(const std::string& png) {
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "";
  std::string header, packed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC: 12 bytes besides the
  // data.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t size = Big32(png, at);
    if (at + 12 + size > png.size()) return "";
    // The CRC covers the type and the data but not the length.
    std::string body = png.substr(at + 4, 4 + size);
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    if (crc != Big32(png, at + 8 + size)) return "";
    if (body.compare(0, 4, "IHDR") == 0) header = body.substr(4);
    if (body.compare(0, 4, "IDAT") == 0) packed += body.substr(4);
    at += 12 + size;
  }
  if (header.size() != 13) return "";
  // Each row has a filter byte and 4 bytes per pixel: 2 by 1 pixels give (2 * 4 + 1) * 1 = 9.
  uLongf size = static_cast<uLongf>(Big32(header, 0) * 4 + 1) * Big32(header, 4);
  std::string raw(size, '\0');
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                 reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK) {
    return "";
  }
  raw.resize(size);
  return header + raw;
}

TEST(Sample, PngsCarryTheirPixelsRowByRow) {
  Picture picture{2, 1, {1, 2, 3, 4, 250, 251, 252, 253}};
  std::string pixels = Pixels(EncodePng(picture));
  ASSERT_EQ(pixels.size(), 13u + 9u);
  EXPECT_EQ(pixels.substr(0, 10), std::string("\0\0\0\x02\0\0\0\x01\x08\x06", 10));
  EXPECT_EQ(pixels.substr(13), std::string("\0\x01\x02\x03\x04\xfa\xfb\xfc\xfd", 9));
}

TEST(Sample, TheRepositorysSampleIsWhatTheServerWrites) {
  const char* source = std::getenv("PAIRLINK_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "PAIRLINK_SOURCE_DIR is unset";
  std::filesystem::path sample = std::filesystem::path(source) / "server/sample";
  for (const auto& [name, data] : SampleFiles()) {
    SCOPED_TRACE(name);
    std::string committed = TempFolder::Read((sample / name).string());
    if (name.ends_with(".png")) {
      // Two broken images would both decode to an empty string and pass as equal.
      ASSERT_FALSE(Pixels(data).empty());
      // Pixels are compared because zlib builds may compress the same rows to different bytes.
      EXPECT_EQ(Pixels(committed), Pixels(data));
    } else {
      EXPECT_EQ(committed, data);
    }
  }
  OnlineConfig config = SampleConfig();
  for (const std::string& icon : {config.tui_icon, config.flow_tui_icon}) {
    EXPECT_TRUE(std::filesystem::exists(sample / "content/images/icon" / (icon + ".png"))) << icon;
  }
}

}  // namespace
}  // namespace server
