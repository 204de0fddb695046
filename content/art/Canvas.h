#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// A picture being drawn: premultiplied float RGBA, y downward, starts transparent.
class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Composites c over pixel (x, y) at the given coverage; pixels outside are ignored.
  void Blend(int x, int y, Rgba c, float coverage) {
    // Inline: every drawn pixel of the start-up artwork comes through here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
    float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
  }
  // The pixel as straight alpha; outside the canvas, transparent.
  Rgba At(int x, int y) const;
  // Composites src over this canvas with its top-left at (x, y).
  void Draw(const Canvas& src, int x, int y, float opacity = 1);
  // Composites an 8-bit straight-alpha RGBA image with its top-left at (x, y).
  void DrawRgba8(const uint8_t* rgba, int w, int h, int stride, int x, int y);
  // Multiplies every pixel's alpha by the alpha of mask at the same place.
  void MaskBy(const Canvas& mask);
  // A copy blurred by two box passes of the given radius (a soft, near-gaussian blur).
  Canvas Blurred(int radius) const;
  // A copy with every pixel in colour c, its alpha times c's alpha (for shadows and glows).
  Canvas Silhouette(Rgba c) const;

  // The 8-bit straight-alpha texture of this canvas.
  std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const;
  // A canvas holding a texture's pixels.
  static Canvas FromTexture(const engine::Texture& texture);

 private:
  int width_, height_;
  std::vector<float> px_;
};

}  // namespace art
