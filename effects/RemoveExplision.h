#pragma once
#include "effects/BurstHolder.h"

// Holder of a one-shot explosion animation: ends its object 1.5 s after the object first becomes
// active.
class RemoveExplision : public BurstHolder {
 public:
  static constexpr double kLifeTime = 1.5;
  RemoveExplision() : BurstHolder(kLifeTime) {}
};
