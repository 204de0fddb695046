#pragma once
#include "engine/core/Component.h"

namespace anim {

// Marks what passing notices (the toast) must not cover beside the touch areas: the title
// artwork of the menu and the game screen's top bar. What the object and everything under it
// draws counts.
class KeepClear : public engine::Component {};

// Marks a touch area whose lower `share` of its height a passing notice may cover: the board's
// tiles, so that the toast can rest on the last row's lower edge in play while the top bar and
// the buttons stay in view. The notice takes no touches: the tile under it still answers a tap.
class MayCoverBelow : public engine::Component {
 public:
  float share = 0;
};

}  // namespace anim
