#pragma once
#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// The HUD draws over the background and beside the board.
inline constexpr const char* kHudLayer = "GroundLayer";
inline constexpr int kHudOrder = 5;
// Where the score counter stands (design pixels); the flying scores end there.
inline constexpr float kScoreX = 90, kScoreY = 40;
// Rows of the top bar and the Pause and Shop buttons' diameters, full and small for screens cut
// at the bottom, where the top row rises toward the top edge (design pixels).
inline constexpr float kTopRowY = 34;
inline constexpr float kTopButtonSize = 48, kSmallTopButtonSize = 38;
inline constexpr float kTimerBarY = 86;
// The power-up buttons' heights (full, and low for screens cut at the bottom) and the least room
// kept above and below them; the bottom edge of the board's last row on an uncut screen (the
// board's top at 80 plus ten and a half rows of 56), all in design pixels.
inline constexpr float kPowerUpHeight = 84, kLowPowerUpHeight = 54, kPowerUpMargin = 6;
inline constexpr float kBoardBottomY = 668;

// HammerSelect_link: the hammer that follows the finger, striking on the call "Do".
engine::Template HammerSelect_link(const art::ArtSet& art);
// The game screen (MainPage) at the page's origin: background, the score, high score and gem
// counters, the countdown bar, the Pause and Shop buttons, the Refresh, hammer and Search buttons
// with their gem prices, and every template the screen makes its objects from.
engine::Template MainPage_link(const art::ArtSet& art);
engine::Template MainPage_link();

}  // namespace templates
