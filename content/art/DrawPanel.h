#pragma once
#include <memory>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

struct PanelStyle {
  Rgba top = Hex(0xFFF6DF);     // fill at the top
  Rgba bottom = Hex(0xF9DDA4);  // fill at the bottom
  Rgba border = Hex(0x9A5628);
  float radius = 22;      // design pixels
  float borderWidth = 5;  // design pixels
  friend auto operator<=>(const PanelStyle&, const PanelStyle&) = default;
};

// A rounded window panel of w x h design pixels (the texture is exactly that at twice the size;
// its drop shadow stays inside): border, light inner rim and a vertical gradient.
std::shared_ptr<engine::Texture> MakePanel(float w, float h, const PanelStyle& style = {});

// The same with no drop shadow, 1 design pixel in from the picture's edges all round: for pieces
// cut from it that overlap where they are stretched, which would darken a shadow twice.
std::shared_ptr<engine::Texture> MakePill(float w, float h, const PanelStyle& style);

}  // namespace art
