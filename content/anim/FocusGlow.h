#pragma once
#include "engine/core/Component.h"

namespace anim {

// Turns the key cursor's four straight sides (laid out by the keyboard play round the focused
// button or tile) into a rounded glow that follows the shape under it: a circle round a round
// button, a pill round a pill, rounded corners round a tile or a square-cornered button. The
// corners are the cursor's children after its four sides, one picture per corner size.
class FocusGlow : public engine::Component {
 public:
  // Design pixels of the drawn pieces: the sides' length, and each corner size's radius.
  static constexpr float kSide = 60, kBar = 8;
  static constexpr float kRadii[] = {10, 16, 22, 30, 37, 45};
  static constexpr int kCorners = sizeof(kRadii) / sizeof(kRadii[0]);

  void LateUpdate() override;

  // The radius (world units) of the glow's corners for a box w x h round `target` (none: a board
  // cell).
  static float CornerRadius(const engine::SceneObject* target, float w, float h);
};

}  // namespace anim
