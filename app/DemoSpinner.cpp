/*
 * Adds speed times frame time and wraps at 360: 350 plus 22.5 becomes 12.5.
 */
#include "app/DemoSpinner.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

void DemoSpinner::Update() {
  float r = gameObject().localRotation() + speed_ * float(engine::Clock::Delta());
  gameObject().SetLocalRotation(std::fmod(r, 360.0f));
}
