#pragma once
#include <memory>

#include "content/art/ArtColor.h"
#include "engine/render/SpriteRenderer.h"

namespace art {

// A glossy rounded button of w x h design pixels in the given colour (texture exactly that
// size at twice the resolution). The pressed state sits lower on a shorter lip and is darker,
// so swapping the two textures reads as a press. radius < 0 gives a pill.
std::shared_ptr<engine::Texture> MakeButton(float w, float h, Rgba colour, bool pressed,
                                            float radius = -1);

// A round glossy button of the given diameter in design pixels.
std::shared_ptr<engine::Texture> MakeRoundButton(float diameter, Rgba colour, bool pressed);

// Button colours that go together.
constexpr Rgba kButtonGreen = Hex(0x55C937);
constexpr Rgba kButtonOrange = Hex(0xFF9A1F);
constexpr Rgba kButtonBlue = Hex(0x2898EA);
constexpr Rgba kButtonPink = Hex(0xFF5C8A);
constexpr Rgba kButtonPurple = Hex(0x6A3AC8);

}  // namespace art
