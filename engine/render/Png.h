#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// PNG encoding and decoding of RGBA8 pictures (straight alpha, rows top to bottom).
class Png {
 public:
  // The PNG file bytes of a picture; empty when the picture is empty or malformed.
  static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba);
  // Writes a picture to a PNG file; answers false (and logs) when it cannot.
  static bool Write(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgba);
  // Reads a PNG file as RGBA8; false (and nothing changed) when it cannot.
  static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);

  // A picture's RGBA8 rows as decoded: row y starts `pitch` bytes after row y - 1.
  struct Rows {
    std::unique_ptr<uint8_t, void (*)(void*)> bytes{nullptr, std::free};
    size_t offset = 0, pitch = 0;
    int width = 0, height = 0;
    const uint8_t* row(int y) const { return bytes.get() + offset + size_t(y) * pitch; }
  };
  // Reads a PNG file as RGBA8 rows; false when it cannot. A file of unfiltered 8-bit RGBA rows
  // (as the bake writes its pages) is inflated into one buffer and used where it lies, each row
  // after its filter byte: a whole decode copies a page three times more, which on a page of
  // megabytes costs more than the inflating.
  static bool ReadRows(const std::string& path, Rows& out);
};

}  // namespace engine
