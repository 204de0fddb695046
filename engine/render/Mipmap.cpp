/*
 * Prepares RGBA8 pictures for smooth scaling by filling in colour under transparent pixels and by
 * making half-size copies.
 */
#include "engine/render/Mipmap.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> Mipmap::BleedEdges(const std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<uint8_t> out = rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (static_cast<size_t>(y) * w + x) * 4;
      if (rgba[i + 3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t j = (static_cast<size_t>(ny) * w + nx) * 4;
          // Tested on the input, not on out, so a colour just filled in never spreads further and
          // the scan order does not matter.
          if (rgba[j + 3] == 0) continue;
          r += rgba[j], g += rgba[j + 1], b += rgba[j + 2], ++n;
        }
      if (n) out[i] = r / n, out[i + 1] = g / n, out[i + 2] = b / n;
    }
  return out;
}

std::vector<uint8_t> Mipmap::Halve(const std::vector<uint8_t>& rgba, int w, int h, int& hw,
                                   int& hh) {
  // An odd last column or row is left out: width 5 gives 2, covering columns 0 to 3. At width 1
  // the clamp below reads the same column twice.
  hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<uint8_t> out(static_cast<size_t>(hw) * hh * 4);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          int sx = std::min(w - 1, 2 * x + dx), sy = std::min(h - 1, 2 * y + dy);
          const uint8_t* p = &rgba[(static_cast<size_t>(sy) * w + sx) * 4];
          r += p[0] * p[3], g += p[1] * p[3], b += p[2] * p[3], a += p[3];
        }
      uint8_t* q = &out[(static_cast<size_t>(y) * hw + x) * 4];
      if (a > 0) q[0] = r / a, q[1] = g / a, q[2] = b / a;
      // Adding 2 rounds to nearest: alphas 255, 255, 0, 0 sum to 510 and give 128.
      q[3] = static_cast<uint8_t>((a + 2) / 4);
    }
  return out;
}

}  // namespace engine
