#pragma once
#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The bar's pieces draw in this sorting layer: frame, fill, the warning's fill and light, heart.
inline constexpr const char* kTimerBarLayer = "GroundLayer";
// Heart marker size in design pixels; it swells by kTimerHeartSwell as it beats, reaching
// kTimerHeartReach from its centre.
inline constexpr float kTimerHeartDesign = 30, kTimerHeartSwell = 0.18f;
inline constexpr float kTimerHeartReach = kTimerHeartDesign * (1 + kTimerHeartSwell) / 2;

// The countdown bar with its GameTimer: the frame centred on the root (475 x 34 design pixels,
// so design x 240 centres it on the screen), the mask whose horizontal scale is the shown
// fraction with its pivot at the left end of a 4.59 world unit fill, the warning's fill on the
// mask and its light round the track, both hidden, and the beating heart.
engine::Template TimerBarTemplate(const art::ArtSet& art);
// The same with the process's art.
engine::Template TimerBarTemplate();

}  // namespace templates
