#pragma once
#include <memory>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// A glossy disc of the given diameter in design pixels.
std::shared_ptr<engine::Texture> MakeCircle(float diameter, Rgba colour);

// A five-pointed star with rounded points, outline, gradient and gloss; size in design pixels.
std::shared_ptr<engine::Texture> MakeStar(float size, Rgba colour);

// The effect star (hint ring, sparkles): a bright gold star with a soft glow, 40 design pixels.
std::shared_ptr<engine::Texture> MakeStarSprite();

// A soft round light that fades to nothing at its edge, for particles; size in design pixels.
std::shared_ptr<engine::Texture> MakeGlowDot(float size, Rgba colour);

constexpr Rgba kGold = Hex(0xFFC61A);

}  // namespace art
