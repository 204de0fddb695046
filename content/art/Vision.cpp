/*
 * Simulates how colours look with different kinds of colour vision and converts colours to Lab.
 * Both jobs first undo the sRGB curve, because the weights and matrices apply to linear light. The
 * texture version of SeenBy runs the colour version on each pixel, and VisionNamed finds a vision
 * by comparing against NameOf, so the names are kept in one place.
 */
#include "content/art/Vision.h"

#include <cmath>

namespace art {
namespace {

float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float ToSrgb(float c) {
  // The matrices can leave the 0 to 1 range: pure green seen with protanopia gives a red of
  // 1.052583, pure blue one of -0.204868. The clamp also keeps the later conversion to bytes in
  // range.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", severity 1.0, applied to linear RGB.
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
// In all three matrices each row sums to 1 within rounding, so neutral greys stay neutral.
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                                 {-0.078411f, 0.930809f, 0.147602f},
                                 {0.004733f, 0.691367f, 0.303900f}}};

}  // namespace

const char* NameOf(Vision v) {
  switch (v) {
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Grey:
      return "grey";
    case Vision::Normal:
      break;
  }
  return "normal";
}

std::optional<Vision> VisionNamed(const std::string& name) {
  // A new vision must be added to this list to be found by name. The match is exact, including
  // case.
  for (Vision v : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia, Vision::Tritanopia,
                   Vision::Grey}) {
    if (name == NameOf(v)) return v;
  }
  return std::nullopt;
}

Rgba SeenBy(Vision v, Rgba c) {
  float lin[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
  // Each dichromacy must set this in the switch, as it is dereferenced below.
  const Matrix* m = nullptr;
  switch (v) {
    case Vision::Normal:
      return c;
    case Vision::Grey: {
      // Relative luminance (Rec. 709 primaries), shown as a neutral grey of the same lightness.
      float y = ToSrgb(0.2126f * lin[0] + 0.7152f * lin[1] + 0.0722f * lin[2]);
      return {y, y, y, c.a};
    }
    case Vision::Deuteranopia:
      m = &kDeuteranopia;
      break;
    case Vision::Protanopia:
      m = &kProtanopia;
      break;
    case Vision::Tritanopia:
      m = &kTritanopia;
      break;
  }
  float out[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = ToSrgb((*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2]);
  }
  return {out[0], out[1], out[2], c.a};
}

std::shared_ptr<engine::Texture> SeenBy(Vision v, const engine::Texture& t) {
  auto out = std::make_shared<engine::Texture>(t);
  // The copied levels are dropped because only rgba is recoloured here.
  out->levels.clear();
  // The i + 3 bound skips an incomplete last pixel. The fourth byte, alpha, is left as copied.
  for (size_t i = 0; i + 3 < out->rgba.size(); i += 4) {
    uint8_t* p = &out->rgba[i];
    Rgba c = SeenBy(v, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
    p[0] = static_cast<uint8_t>(std::lround(c.r * 255));
    p[1] = static_cast<uint8_t>(std::lround(c.g * 255));
    p[2] = static_cast<uint8_t>(std::lround(c.b * 255));
  }
  return out;
}

Lab LabOf(Rgba c) {
  float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
  // sRGB to XYZ, relative to the D65 white.
  float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  // The straight piece replaces the cube root near zero, where it is too steep. Black gives 16 /
  // 116 for all three, so l is 116 * 16 / 116 - 16 = 0 and a and b are 0 too.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  float fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

}  // namespace art
