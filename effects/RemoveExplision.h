#pragma once
#include "engine/core/Component.h"

// Holder of a one-shot explosion animation: destroys its object 1.5 s after the object first
// becomes active.
class RemoveExplision : public engine::Component {
 public:
  static constexpr double kLifeTime = 1.5;

  // Starts the routine "Dispose".
  void Start() override;
};
