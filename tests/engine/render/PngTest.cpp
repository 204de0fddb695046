/*
 * Builds small PNG files byte by byte and checks that Png::ReadRows and AtlasPage give back the
 * pixels that went in. Encode filters the rows of Picture, wraps them with Zlib and frames them
 * with Chunk, so each test controls the file's layout exactly. That layout decides whether rows
 * can be read where they were inflated, with a pitch one byte longer for the filter byte, or are
 * unpacked into plain RGBA.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/Png.h"

using namespace engine;

namespace {

// Width and height differ so that swapping them would show.
constexpr int kW = 5, kH = 4;

// Straight RGBA with every channel different from pixel to pixel, alpha included.
std::vector<uint8_t> Picture() {
  // No value leaves 0 to 255 at this size (alpha runs from 57 to 220); a larger picture could
  // wrap.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      rgba.insert(rgba.end(), {uint8_t(40 * x + y), uint8_t(200 - 30 * y), uint8_t(x * y * 11),
                               uint8_t(60 + 40 * x - y)});
  return rgba;
}

// Most significant byte first, as PNG lengths, sizes and checksums and the closing zlib checksum
// require.
void Put32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xff);
}

// The bitwise CRC-32 that PNG uses, lowest bit first. 0u - (c & 1) is all ones when the low bit is
// set and zero otherwise, so it applies the polynomial without a branch.
uint32_t Crc(const std::string& bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

// The length counts the body alone, while the checksum covers the type and the body.
void Chunk(std::string& png, const char* type, const std::string& body) {
  Put32(png, uint32_t(body.size()));
  const std::string typed = type + body;
  png += typed;
  Put32(png, Crc(typed));
}

// A zlib stream of stored (uncompressed) blocks.
std::string Zlib(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t at = 0;
  // The loop runs at least once, so empty input still gets its final block. A stored block holds
  // at most 65535 bytes.
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    z += char(at + n == raw.size() ? 1 : 0);
    // The length and its complement go low byte first, unlike the checksum at the end: 84 bytes of
    // RGBA rows give 54 00 ab ff in hex.
    z += char(n & 0xff), z += char(n >> 8), z += char(~n & 0xff), z += char((~n >> 8) & 0xff);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, not of the blocks around them.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  Put32(z, b << 16 | a);
  return z;
}

struct Case {
  const char* what;
  int colourType;  // 6 RGBA, 2 RGB
  bool subFilter;  // the second row uses the Sub filter
  int idatChunks;  // the data split over this many IDAT chunks
  bool truncate;   // the data stops short
  bool inPlace;    // expected read where it was inflated, each row after its filter byte
};

// Writes colour type 2 by leaving out each pixel's alpha; the source is still indexed four bytes
// to a pixel.
std::string Encode(const Case& c, const std::vector<uint8_t>& rgba) {
  const int channels = c.colourType == 6 ? 4 : 3;
  std::string raw;
  for (int y = 0; y < kH; ++y) {
    const bool sub = c.subFilter && y == 1;
    raw += char(sub ? 1 : 0);
    for (int x = 0; x < kW; ++x)
      for (int k = 0; k < channels; ++k) {
        const uint8_t v = rgba[(size_t(y) * kW + x) * 4 + k];
        // Sub stores the difference from the same channel one pixel to the left, modulo 256, with
        // 0 before the first pixel. The reds 1, 41, 81 of row 1 become 1, 40, 40.
        const uint8_t left = x > 0 ? rgba[(size_t(y) * kW + x - 1) * 4 + k] : 0;
        raw += char(sub ? uint8_t(v - left) : v);
      }
  }
  std::string z = Zlib(raw);
  // Cut before the chunks are made, so their lengths and checksums stay correct and only the data
  // itself is short.
  if (c.truncate) z.resize(z.size() / 2);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, kW), Put32(ihdr, kH);
  ihdr += {char(8), char(c.colourType), char(0), char(0), char(0)};
  Chunk(png, "IHDR", ihdr);
  // Rounded up so that no extra chunk is needed: 95 bytes over three chunks give 32, 32 and 31.
  const size_t part = z.size() / size_t(c.idatChunks) + 1;
  for (size_t at = 0; at < z.size(); at += part) Chunk(png, "IDAT", z.substr(at, part));
  Chunk(png, "IEND", "");
  return png;
}

TEST(PngRows, ReadsEveryKindOfFileToTheSamePixels) {
  const Case cases[] = {
      {"unfiltered RGBA, one data chunk (as the bake writes)", 6, false, 1, false, true},
      {"unfiltered RGBA over three data chunks", 6, false, 3, false, true},
      {"RGBA with a filtered row", 6, true, 1, false, false},
      {"RGB, no alpha", 2, false, 1, false, false},
      {"data cut short", 6, false, 1, true, false},
  };
  TempFolder folder("pairlink-png");
  const std::vector<uint8_t> rgba = Picture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder.File("page.png");
    TempFolder::Write(file, Encode(c, rgba));
    Png::Rows rows;
    const bool ok = Png::ReadRows(file, rows);
    if (c.truncate) {
      EXPECT_FALSE(ok);
      continue;
    }
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.width, kW);
    ASSERT_EQ(rows.height, kH);
    // 21 bytes when each row keeps its filter byte, 20 when unpacked. Splitting the data over
    // chunks does not prevent reading in place.
    EXPECT_EQ(rows.pitch, c.inPlace ? size_t(kW) * 4 + 1 : size_t(kW) * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 4; ++k) {
          // A file without alpha must come out opaque.
          const uint8_t want =
              k == 3 && c.colourType == 2 ? 255 : rgba[(size_t(y) * kW + x) * 4 + k];
          ASSERT_EQ(rows.row(y)[x * 4 + k], want) << "pixel " << x << "," << y << " channel " << k;
        }
  }
  Png::Rows rows;
  EXPECT_FALSE(Png::ReadRows(folder.File("missing.png"), rows));
}

TEST(PngRows, AnAtlasPageReadInPlaceGivesItsPixelsPacked) {
  TempFolder folder("pairlink-png");
  const std::string file = folder.File("page.png");
  const std::vector<uint8_t> rgba = Picture();
  TempFolder::Write(file, Encode({"", 6, false, 1, false, true}, rgba));
  AtlasPage page(file, kW, kH);
  page.ReadAhead();
  const Png::Rows* rows = page.PixelRows();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->pitch, size_t(kW) * 4 + 1);
  // Pixels() drops the filter bytes, so the pitch falls from 21 to 20. The test asks for the rows
  // again afterwards, since the earlier layout no longer holds.
  EXPECT_EQ(page.Pixels(), rgba);
  // The rows now show the packed copy, and nothing is read twice.
  EXPECT_EQ(page.PixelRows()->pitch, size_t(kW) * 4);
  EXPECT_EQ(page.PixelRows()->row(kH - 1)[3], rgba[(size_t(kH - 1) * kW) * 4 + 3]);
  EXPECT_EQ(page.reads(), 1);
  // Release() gives up the pixels but not the page: the next Pixels() reads the file a second
  // time.
  page.Release();
  EXPECT_FALSE(page.loaded());
  EXPECT_EQ(page.Pixels(), rgba);
  EXPECT_EQ(page.reads(), 2);
}

}  // namespace
