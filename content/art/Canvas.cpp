/*
 * Stores pictures as premultiplied floats and converts at the borders. Drawing goes through Blend,
 * which takes straight colour, so At, Draw and ToTexture divide by alpha first, while masking,
 * blurring and silhouettes work on the stored values directly. Blurred and Silhouette return new
 * canvases and leave their source as it was.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Sizes below 1 become 1, so there is at least one pixel. The buffer is sized from the clamped
// members, which therefore have to be declared before px_.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      px_(static_cast<size_t>(width_) * height_ * 4, 0.0f) {}

Rgba Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::Draw(const Canvas& src, int x, int y, float opacity) {
  for (int sy = 0; sy < src.height_; ++sy) {
    for (int sx = 0; sx < src.width_; ++sx) {
      const float* s = &src.px_[(static_cast<size_t>(sy) * src.width_ + sx) * 4];
      if (s[3] <= 0) continue;
      Blend(x + sx, y + sy, {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]}, opacity);
    }
  }
}

// stride is in bytes, so rows may carry padding after their w pixels.
void Canvas::DrawRgba8(const uint8_t* rgba, int w, int h, int stride, int x, int y) {
  for (int sy = 0; sy < h; ++sy) {
    const uint8_t* row = rgba + static_cast<size_t>(sy) * stride;
    for (int sx = 0; sx < w; ++sx) {
      const uint8_t* s = row + sx * 4;
      if (s[3] == 0) continue;
      Blend(x + sx, y + sy, {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, 1);
    }
  }
}

void Canvas::MaskBy(const Canvas& mask) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // A mask smaller than this canvas reads as transparent beyond its edges and clears the
      // pixels there. Colour is scaled along with alpha because it is premultiplied.
      float m = mask.At(x, y).a;
      float* p = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
      for (int k = 0; k < 4; ++k) p[k] *= m;
    }
  }
}

Canvas Canvas::Blurred(int radius) const {
  Canvas out = *this;
  if (radius <= 0) return out;
  std::vector<float> tmp(px_.size());
  // The divisor stays the full window even where part of it lies outside, so the picture fades at
  // the canvas edge as if transparency surrounded it.
  float scale = 1.0f / (2 * radius + 1);
  auto pass = [&](int stepX, int stepY) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        float sum[4] = {0, 0, 0, 0};
        for (int k = -radius; k <= radius; ++k) {
          int sx = x + k * stepX, sy = y + k * stepY;
          if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
          const float* p = &out.px_[(static_cast<size_t>(sy) * width_ + sx) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
        float* q = &tmp[(static_cast<size_t>(y) * width_ + x) * 4];
        for (int c = 0; c < 4; ++c) q[c] = sum[c] * scale;
      }
    }
    out.px_.swap(tmp);
  };
  // Two rounds turn the flat box into a tent: at radius 1 a lone pixel spreads along a row as 1/9,
  // 2/9, 3/9, 2/9, 1/9. Colour can therefore reach up to twice the radius, and needs that much
  // room around the shape.
  for (int i = 0; i < 2; ++i) {
    pass(1, 0);
    pass(0, 1);
  }
  return out;
}

Canvas Canvas::Silhouette(Rgba c) const {
  Canvas out(width_, height_);
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3] * c.a;
    out.px_[i] = c.r * a;
    out.px_[i + 1] = c.g * a;
    out.px_[i + 2] = c.b * a;
    out.px_[i + 3] = a;
  }
  return out;
}

std::shared_ptr<engine::Texture> Canvas::ToTexture(const std::string& name) const {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = width_;
  texture->height = height_;
  texture->name = name;
  texture->rgba.resize(px_.size());
  auto byte = [](float v) {
    // Rounds half up like lround does for these non-negative values, without the library call.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    // Skipping avoids a division by zero and leaves the zeroed bytes from resize. Elsewhere a
    // stored 0.25 at alpha 0.5 becomes 0.5 and is written as 128.
    if (a <= 0) continue;
    for (int k = 0; k < 3; ++k) texture->rgba[i + k] = byte(px_[i + k] / a);
    texture->rgba[i + 3] = byte(a);
  }
  return texture;
}

Canvas Canvas::FromTexture(const engine::Texture& texture) {
  Canvas canvas(texture.width, texture.height);
  canvas.DrawRgba8(texture.rgba.data(), texture.width, texture.height, texture.width * 4, 0, 0);
  return canvas;
}

}  // namespace art
