#pragma once
#include "engine/core/Template.h"

namespace templates {

// The mark on the tile the dragged hammer would strike (drawn over the tiles, under the hammer).
engine::Template HammerMark_link();
// The burst of a hammer strike (an anim::HammerImpact), placed where the head lands.
engine::Template HammerImpact_link();

}  // namespace templates
