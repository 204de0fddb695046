#pragma once
#include "effects/EffectPool.h"
#include "engine/core/Component.h"

// Holder of a one-shot burst animation: ends its object a fixed life after the object first
// becomes active, or, taken from a pool, after it becomes active again. A holder from a pool goes
// back to it instead of being destroyed.
class BurstHolder : public engine::Component, public Pooled {
 public:
  explicit BurstHolder(double life) : life_(life) {}

  // Starts the routine "Dispose".
  void Start() override;
  // Back to the placement of a new holder, before it starts again (the burst beside it takes its
  // pieces back when it starts).
  void Reuse();

 private:
  double life_;
};
