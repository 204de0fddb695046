#pragma once
#include <memory>

#include "engine/render/SpriteRenderer.h"

namespace art {

// The countdown bar's fill at full length, design pixels.
constexpr float kTimerBarLength = 459;
constexpr float kTimerBarHeight = 20;
// The frame around it; the fill's left end sits kTimerFrameInset right of the frame's left edge,
// both centred on the same horizontal line.
constexpr float kTimerFrameWidth = 475;
constexpr float kTimerFrameHeight = 34;
constexpr float kTimerFrameInset = 8;

// The glossy fill. Give its sprite the pivot (0, 0.5): scaling it in x then shortens it towards
// its left end, as the countdown's mask does.
std::shared_ptr<engine::Texture> MakeTimerBarFill();

// The frame and the dark empty track behind the fill (centred pivot).
std::shared_ptr<engine::Texture> MakeTimerBarFrame();

// The fill when little time is left (red-orange), pivot (0, 0.5) like the plain fill; and the red
// light round the track that pulses then, the frame's size (centred pivot), so it shows however
// short the fill has become.
std::shared_ptr<engine::Texture> MakeTimerBarWarnFill();
std::shared_ptr<engine::Texture> MakeTimerBarWarnGlow();

}  // namespace art
