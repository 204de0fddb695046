#pragma once
#include "engine/core/Template.h"

namespace templates {

// The keyboard cursor: a bright frame of four sides (Top, Bottom, Left, Right), each 0.6 world
// units long and lying along x, drawn over the windows; the keyboard play lays them round a tile
// cell or a focused button.
engine::Template KeyCursor_link();

}  // namespace templates
