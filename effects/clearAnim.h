#pragma once
#include "engine/core/Component.h"

// Holder of the one-shot animation left where a tile was removed: destroys its object 0.5 s
// after the object first becomes active, however long the animation itself is.
class clearAnim : public engine::Component {
 public:
  static constexpr double kLifeTime = 0.5;

  // Starts the routine "Dispose".
  void Start() override;
};
