#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/render/SpriteRenderer.h"

namespace arttest {

inline int Alpha(const engine::Texture& t, int x, int y) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
  return t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
}

inline const uint8_t* Pixel(const engine::Texture& t, int x, int y) {
  return &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
}

// The box of pixels with at least `minAlpha`, x1 and y1 exclusive; empty when there are none.
struct Ink {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  float cx() const { return (x0 + x1) / 2.0f; }
  float cy() const { return (y0 + y1) / 2.0f; }
};

inline Ink InkOf(const engine::Texture& t, int minAlpha = 128) {
  Ink ink{t.width, t.height, 0, 0};
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      if (Alpha(t, x, y) >= minAlpha) {
        ink.x0 = std::min(ink.x0, x);
        ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x + 1);
        ink.y1 = std::max(ink.y1, y + 1);
      }
    }
  }
  return ink;
}

// Overlap of the two silhouettes (alpha >= 128) over their union, for textures of one size.
inline float SilhouetteOverlap(const engine::Texture& a, const engine::Texture& b) {
  int both = 0, either = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      bool pa = Alpha(a, x, y) >= 128, pb = Alpha(b, x, y) >= 128;
      both += pa && pb;
      either += pa || pb;
    }
  }
  return either ? static_cast<float>(both) / either : 1.0f;
}

}  // namespace arttest
