#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One page of a baked picture atlas: a PNG file whose pixels are read only when a picture on it is
// first drawn, and let go again once the renderer has its own copy.
class AtlasPage {
 public:
  // A page in the given file, of the size the index gives.
  AtlasPage(std::string path, int width, int height)
      : path_(std::move(path)), width_(width), height_(height) {}

  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The page's RGBA8 pixels, read from the file on first call; empty (with one log line) when the
  // file cannot be read or is not of the size the index gave.
  const std::vector<uint8_t>& Pixels();
  // Frees the pixels; the next Pixels reads the file again.
  void Release();
  // Whether the pixels are in memory now.
  bool loaded() const { return !rgba_.empty(); }
  // Times the file was read.
  int reads() const { return reads_; }

 private:
  std::string path_;
  int width_, height_;
  std::vector<uint8_t> rgba_;
  int reads_ = 0;
  bool failed_ = false;
};

}  // namespace engine
