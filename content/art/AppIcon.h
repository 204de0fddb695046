#pragma once
#include "content/art/Canvas.h"

namespace art {

// The program's icon, size x size pixels on transparent ground: two of the game's tiles with the
// same picture joined by the glowing link line. Below kAppIconDetailSize there is no room for
// two tiles, so one tile fills the square.
constexpr int kAppIconDetailSize = 48;
Canvas MakeAppIcon(int size);

}  // namespace art
