#pragma once
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/render/Png.h"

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
  // The same pixels as the rows they were read into, with no copy made to pack them; nullptr
  // (with the same log line) when the file cannot be read.
  const Png::Rows* PixelRows();
  // Starts reading the pixels on another thread, so the pages a frame needs are read at once
  // rather than one after the other; Pixels then waits for them. Nothing happens when they are in
  // memory or on their way, or the file could not be read before.
  void ReadAhead();
  // Frees the pixels (waiting for a read ahead); the next Pixels reads the file again.
  void Release();
  // Whether the pixels are in memory now, or on their way.
  bool loaded() const { return rows_.bytes || ahead_.valid(); }
  // Times the file was read.
  int reads() const { return reads_; }

 private:
  struct Read {
    bool ok = false;
    Png::Rows rows;
  };
  static Read ReadFile(const std::string& path);

  std::string path_;
  int width_, height_;
  Png::Rows rows_;             // as read; a view of rgba_ once that is made
  std::vector<uint8_t> rgba_;  // packed, made from rows_ when asked for
  std::future<Read> ahead_;
  int reads_ = 0;
  bool failed_ = false;
};

}  // namespace engine
