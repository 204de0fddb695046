#pragma once
#include "content/art/ArtLibrary.h"
#include "engine/Template.h"

namespace templates {

// The HUD draws over the background and beside the board.
inline constexpr const char* kHudLayer = "GroundLayer";
inline constexpr int kHudOrder = 5;
// Where the score counter stands (design pixels); the flying scores end there.
inline constexpr float kScoreX = 100, kScoreY = 40;
// Rows of the power-up buttons and the top bar (design pixels).
inline constexpr float kPowerUpY = 742;
inline constexpr float kTopRowY = 34;
inline constexpr float kTimerBarY = 86;

// HammerSelect_link: the hammer that follows the finger, striking on the call "Do".
engine::Template HammerSelect_link(const art::ArtSet& art);
// The game screen (MainPage) at the page's origin: background, the score, high score and gem
// counters, the countdown bar, the Pause and Shop buttons, the Refresh, hammer and Search buttons
// with their gem prices, and every template the screen makes its objects from.
engine::Template MainPage_link(const art::ArtSet& art);
engine::Template MainPage_link();

}  // namespace templates
