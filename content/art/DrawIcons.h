#pragma once
#include <memory>
#include <string>

#include "engine/render/SpriteRenderer.h"

namespace art {

// The small pictures of the pages and windows. Button symbols (play to refresh, the switches'
// crossed ones, home) are white with a soft shadow, to sit on coloured buttons; the others are
// objects in their own colours.
enum class Icon {
  kPlay,
  kQuestion,
  kLeaderboard,
  kMusic,
  kSpeaker,
  kFeedback,
  kSocial,
  kPause,
  kRefresh,
  kTrophy,
  kCross,
  kShopBag,
  kHammer,
  kMagnifier,
  kGem,
  kHeart,
  kClock,
  kStar,
  kMusicOff,    // the note struck through: music switched off
  kSpeakerOff,  // the speaker with a cross in place of its waves: sound switched off
  kHome,        // a house: back to the menu
  kCup,         // the trophy as a white symbol, for a button of the trophy's own gold
};
constexpr int kIconCount = static_cast<int>(Icon::kCup) + 1;

// The icon on a square texture of `size` design pixels.
std::shared_ptr<engine::Texture> MakeIcon(Icon icon, float size);

// A short name of the icon ("play", "gem", ...), used as the texture name.
std::string IconName(Icon icon);

}  // namespace art
