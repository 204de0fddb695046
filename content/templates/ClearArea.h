#pragma once
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace templates {

// The part of the game screen that effects over the board keep to, so the HUD stays readable:
// below the timer bar with its heart and above the power-up buttons, as they are drawn now, for
// an object under the game screen (unbounded for any other). A world box, y up, (x, y) its
// bottom-left; unbounded at the sides.
engine::Rect BoardClearArea(const engine::SceneObject& under);

}  // namespace templates
