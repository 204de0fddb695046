#pragma once
#include "engine/core/Component.h"

// Turns its object at a steady speed (degrees per second of engine time, counter-clockwise).
class DemoSpinner : public engine::Component {
 public:
  explicit DemoSpinner(float degreesPerSecond) : speed_(degreesPerSecond) {}
  void Update() override;

 private:
  float speed_;
};
