/*
 * Writes and reads PNG files as RGBA8 pixels. Writing goes through Encode, which builds the file
 * in memory. ReadRows first tries a quick path for files whose rows are stored unfiltered,
 * inflating them straight into the buffer it hands out, and gives everything else to stb's general
 * decoder. Read always uses stb and returns tightly packed pixels.
 */
#include "engine/render/Png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::vector<uint8_t> Png::Encode(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  // The buffer must match the size exactly, as stb reads height rows of width * 4 bytes without
  // knowing its length. An empty result is what Write takes as failure.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(ctx)->insert(
            static_cast<std::vector<uint8_t>*>(ctx)->end(), bytes, bytes + size);
      },
      &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

bool Png::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes = Encode(width, height, rgba);
  if (bytes.empty()) {
    Log::Write("Png: nothing to write to " + path);
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    Log::Write("Png: cannot write " + path);
    return false;
  }
  return true;
}

bool Png::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) return false;
  rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  width = w, height = h;
  return true;
}

namespace {

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Fails on an empty file as well as on an error; a failed seek becomes size -1 and is caught by
// the same test.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = size > 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok;
}

// Unfiltered 8-bit RGBA rows inflated in place; false for any other kind of PNG, or a broken one.
bool InflateRows(const std::string& file, Png::Rows& out) {
  const auto* p = reinterpret_cast<const uint8_t*>(file.data());
  const size_t n = file.size();
  if (n < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  uint32_t w = 0, h = 0;
  std::string joined;  // only when the data comes in several chunks
  const uint8_t* data = nullptr;
  size_t dataLen = 0;
  int chunks = 0;
  // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte checksum, so 12 bytes is the
  // smallest that can follow.
  for (size_t at = 8; at + 12 <= n;) {
    const uint32_t len = BigEndian(p + at);
    // Compared by subtraction because the loop condition guarantees n - at is at least 12, while
    // adding len to the position could wrap where size_t is 32 bits.
    if (len > n - at - 12) return false;
    const uint8_t* type = p + at + 4;
    const uint8_t* body = p + at + 8;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      // 8 bits, RGBA, deflate, standard filters, not interlaced.
      if (len != 13 || body[8] != 8 || body[9] != 6 || body[10] || body[11] || body[12])
        return false;
      w = BigEndian(body), h = BigEndian(body + 4);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // A single data chunk is inflated from where it lies in the file. When a second turns up,
      // data still points at the first, so that one is copied before the second is appended.
      if (++chunks == 2) joined.assign(reinterpret_cast<const char*>(data), dataLen);
      if (chunks >= 2) joined.append(reinterpret_cast<const char*>(body), len);
      data = body, dataLen = len;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      break;
    }
    at += 12 + size_t(len);
  }
  if (chunks >= 2) data = reinterpret_cast<const uint8_t*>(joined.data()), dataLen = joined.size();
  // The size cap also keeps the casts to int below in range: 16384 rows of 16384 * 4 + 1 bytes
  // come to 1073758208, about half of what an int holds.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || !data) return false;
  const size_t pitch = size_t(w) * 4 + 1, size = pitch * h;
  Png::Rows rows;
  rows.bytes.reset(static_cast<uint8_t*>(std::malloc(size)));
  if (!rows.bytes) return false;
  const int got = stbi_zlib_decode_buffer(reinterpret_cast<char*>(rows.bytes.get()), int(size),
                                          reinterpret_cast<const char*>(data), int(dataLen));
  // Anything but the exact size means a broken stream or a header that does not match it.
  if (got != int(size)) return false;
  // Each row starts with its filter byte, and only filter 0 leaves the pixels as stored. One
  // filtered row sends the whole file to the general decoder.
  for (uint32_t y = 0; y < h; ++y)
    if (rows.bytes.get()[y * pitch] != 0) return false;
  // The offset steps over the first filter byte and the pitch over the later ones, so the rows are
  // used without moving a pixel.
  rows.offset = 1, rows.pitch = pitch;
  rows.width = int(w), rows.height = int(h);
  out = std::move(rows);
  return true;
}

}  // namespace

bool Png::ReadRows(const std::string& path, Rows& out) {
  std::string file;
  if (!ReadFile(path, file)) return false;
  // A refusal leaves out untouched, and the bytes already in memory serve the general decoder
  // without a second read.
  if (InflateRows(file, out)) return true;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()),
                                          int(file.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  // stb's own buffer is handed over with its matching free function, which saves a copy.
  out.bytes = {pixels, stbi_image_free};
  out.offset = 0, out.pitch = size_t(w) * 4;
  out.width = w, out.height = h;
  return true;
}

}  // namespace engine
