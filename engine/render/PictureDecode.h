#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/SpriteRenderer.h"

namespace engine {

// The most a picture from outside may be: its file bytes and its size in pixels.
struct PictureLimits {
  size_t maxBytes = 4 * 1024 * 1024;
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// Decodes the bytes of a PNG or JPEG file into a texture (RGBA8). None when the bytes are
// another format, broken, larger than the limits or of a size the limits refuse; the size is
// read from the header first, so an oversized picture is never unpacked.
std::shared_ptr<Texture> DecodePicture(const std::string& bytes, const PictureLimits& limits = {});

// Reads a picture file the same way; none when it cannot be read or decoded.
std::shared_ptr<Texture> ReadPictureFile(const std::string& path, const PictureLimits& limits = {});

}  // namespace engine
