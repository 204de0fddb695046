#pragma once
#include <memory>

#include "engine/render/SpriteRenderer.h"

namespace anim {

// Design size of the combo tip picture, and where its number starts: the counter is left
// aligned at this x (design pixels right of the picture's centre).
constexpr float kComboTipWidth = 340;
constexpr float kComboTipHeight = 110;
constexpr float kComboNumberX = 84;
// The tip is shown at this share of its design size: big enough to cheer, small enough to fit
// under the timer bar.
constexpr float kComboTipShown = 0.7f;

// The combo tip: a glossy pink banner on a golden burst with "COMBO x" in bold letters; the
// combo count's digits go to its right end.
std::shared_ptr<engine::Texture> MakeComboTipPicture();

// A white ring with a soft glow, for tinting; diameter and stroke in design pixels.
std::shared_ptr<engine::Texture> MakeRingPicture(float diameter, float stroke);

// A white four-pointed twinkle with a soft glow, for tinting; size in design pixels.
std::shared_ptr<engine::Texture> MakeTwinklePicture(float size);

// The link trail's head: a round light heading along +x with a fading tail behind it; length and
// height in design pixels, the head's centre half a height from the right end.
std::shared_ptr<engine::Texture> MakeTrailHeadPicture(float length, float height);

// The row blast's flash: a glowing bar to be stretched along a row; design pixels.
std::shared_ptr<engine::Texture> MakeRowFlashPicture(float length, float height);

}  // namespace anim
