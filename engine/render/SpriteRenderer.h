#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AtlasPage;

// Where a baked picture lies on an atlas page, in the page's pixels.
struct AtlasPiece {
  std::shared_ptr<AtlasPage> page;
  int x = 0, y = 0, w = 0, h = 0;
};

// A picture, RGBA8 with straight alpha. The renderer uploads it on first use. A drawn picture
// holds its pixels; a baked one holds none: `levels[k]` is where it lies, at 1 / 2^k of its size
// and with its edges already bled, on an atlas page read when first drawn. Both have `width` and
// `height` of the full size, so layout never needs the pixels.
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string name;
  std::vector<AtlasPiece> levels;
  bool opaque = false;  // baked: every pixel is fully covered
  bool baked() const { return !levels.empty(); }
};

// A sprite: a rectangle of a texture (pixels, origin top-left), its pivot and its scale.
struct SpriteFrame {
  std::shared_ptr<const Texture> texture;
  Rect rect;               // an empty rect means the whole texture
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the rect's bottom-left
  float pixelsPerUnit = 100;
};

// Draws a sprite at its object's transform.
struct SpriteRenderer {
  SpriteFrame sprite;
  Color color;          // the sprite colour
  Color materialColor;  // multiplied with the sprite colour
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  bool enabled = true;
  bool flipX = false, flipY = false;
};

// A box in the object's local space that receives touches.
struct BoxCollider2D {
  Vec2 size{1, 1};
  Vec2 offset;
  bool enabled = true;
};

}  // namespace engine
