/*
 * Turns PNG or JPEG bytes from outside into a texture, with the cheap checks first: byte count,
 * leading signature, header size, and only then the full decode. ReadPictureFile applies the byte
 * limit to the file's length before loading it, then goes through the same path.
 */
#include "engine/render/PictureDecode.h"

#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

bool IsPng(const std::string& b) {
  return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(const std::string& b) {
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
         static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

}  // namespace

std::shared_ptr<Texture> DecodePicture(const std::string& bytes, const PictureLimits& limits) {
  if (bytes.empty() || bytes.size() > limits.maxBytes) return nullptr;
  // stb reads more formats than these two; pictures from outside are PNG or JPEG only.
  if (!IsPng(bytes) && !IsJpeg(bytes)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads only the header, so the size can be refused before memory for the pixels is taken.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return nullptr;
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) return nullptr;
  // Asking for four channels makes stb add an opaque alpha to pictures without one, so the copy
  // below can count on four bytes a pixel.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return nullptr;
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return texture;
}

std::shared_ptr<Texture> ReadPictureFile(const std::string& path, const PictureLimits& limits) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, so this refuses it together with an empty file, before the buffer is
  // allocated.
  if (size <= 0 || static_cast<size_t>(size) > limits.maxBytes) return nullptr;
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return nullptr;
  return DecodePicture(bytes, limits);
}

}  // namespace engine
