#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>

namespace art {

// A colour with straight alpha, channels 0..1 in sRGB.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
  friend auto operator<=>(const Rgba&, const Rgba&) = default;
};

// 0xRRGGBB with an alpha.
constexpr Rgba Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Linear blend from p (t = 0) to q (t = 1), alpha included.
inline Rgba Mix(Rgba p, Rgba q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
          p.a + (q.a - p.a) * t};
}

// The colour moved towards white (t > 0) or black (t < 0); alpha kept.
inline Rgba Shade(Rgba c, float t) {
  Rgba towards = t > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
  return Mix(c, towards, std::min(1.0f, t > 0 ? t : -t));
}

inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

}  // namespace art
