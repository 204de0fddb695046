#pragma once
#include "engine/core/Component.h"

// Holds the highest unlockable level, which the phone bridge compares loaded score data with.
class LevelConfig : public engine::Component {
 public:
  static int unlock_level;
};
