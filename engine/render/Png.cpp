#include "engine/render/Png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

std::vector<uint8_t> Png::Encode(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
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

}  // namespace engine
