/*
 * Plays a one-shot burst timed from the object's creation. Update works out the elapsed time and
 * Pose applies the scale and alpha that the two static curves give for it. At the end the object
 * destroys itself.
 */
#include "content/anim/HammerImpact.h"

#include "display/Motion.h"
#include "engine/core/SceneObject.h"

namespace anim {

float HammerImpact::ScaleAt(double t, bool reduced) {
  if (reduced) return 1;
  const double u = (t - kLandTime) / kBurstTime;
  if (u <= 0) return 0.6f;
  if (u >= 1) return 1.25f;
  // Fast out, slowing: the blow's force spreading.
  const double e = 1 - (1 - u) * (1 - u);
  // Halfway through, e is 0.75 and the scale 0.6 + 0.4875 = 1.09.
  return static_cast<float>(0.6 + 0.65 * e);
}

float HammerImpact::AlphaAt(double t, bool reduced) {
  const double u = (t - kLandTime) / kBurstTime;
  // Uses the same end test as Update, so nothing is visible at the moment of removal.
  if (u < 0 || t >= kLandTime + kBurstTime - engine::kTimeEpsilon) return 0;
  if (reduced) return 1;
  return static_cast<float>(u < 0.3 ? 1 : 1 - (u - 0.3) / 0.7);
}

void HammerImpact::Start() {
  reduced_ = Motion::Reduced();
  Pose(0);
}

void HammerImpact::Update() {
  const double t = engine::Clock::Now() - startedAt_;
  if (t >= kLandTime + kBurstTime - engine::kTimeEpsilon) {
    gameObject().Destroy();
    return;
  }
  Pose(t);
}

void HammerImpact::Pose(double t) {
  const float s = ScaleAt(t, reduced_);
  gameObject().SetLocalScale({s, s, 1});
  if (engine::SpriteRenderer* r = gameObject().renderer()) {
    r->color.a = AlphaAt(t, reduced_);
    r->enabled = r->color.a > 0;
  }
}

}  // namespace anim
