#pragma once
#include "effects/BurstHolder.h"

// Holder of the one-shot animation left where a tile was removed: ends its object 0.5 s after the
// object first becomes active, however long the animation itself is.
class clearAnim : public BurstHolder {
 public:
  static constexpr double kLifeTime = 0.5;
  clearAnim() : BurstHolder(kLifeTime) {}
};
