#pragma once
#include <memory>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// A page background of w x h design pixels: a vertical gradient from top to bottom with a
// soft light from above and, if `spots`, faint round lights scattered in a fixed pattern.
std::shared_ptr<engine::Texture> MakeBackground(float w, float h, Rgba top, Rgba bottom,
                                                bool spots = true);

// Background colours of the pages.
constexpr Rgba kSkyTop = Hex(0x7FD4FF);
constexpr Rgba kSkyBottom = Hex(0x2F7FE0);
constexpr Rgba kMeadowTop = Hex(0x9BE36A);
constexpr Rgba kMeadowBottom = Hex(0x2E9B4F);
constexpr Rgba kDuskTop = Hex(0xFFB86B);
constexpr Rgba kDuskBottom = Hex(0xE0517A);

}  // namespace art
