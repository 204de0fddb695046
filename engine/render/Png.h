#pragma once
#include <cstdint>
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
};

}  // namespace engine
