/*
 * Swings the object through a strike computed purely from the time since Do. Until Do is called,
 * Update leaves the pose set by Start alone. Calling Do again restarts the swing from the rest
 * angle.
 */
#include "content/anim/HammerStrike.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace anim {

float HammerStrike::AngleAt(double t) {
  if (t <= 0) return kRestAngle;
  if (t < kSwingBack)
    return kRestAngle + (kBackAngle - kRestAngle) * static_cast<float>(t / kSwingBack);
  // Capped at 1, so the hammer stays at kHitAngle after landing. At t = 0.11, d is 0.5 and the
  // angle 50 - 85 * 0.25 = 28.75.
  const double d = std::min(1.0, (t - kSwingBack) / kSwingDown);
  // Accelerating down, as a swing does.
  return kBackAngle + (kHitAngle - kBackAngle) * static_cast<float>(d * d);
}

float HammerStrike::ScaleAt(double t) {
  const double land = kSwingBack + kSwingDown;
  if (t < land) return 1;
  return t < land + 0.05 ? 0.88f : 1;
}

void HammerStrike::Start() { Pose(kRestAngle, 1); }

void HammerStrike::Do() { startedAt_ = engine::Clock::Now(); }

void HammerStrike::Update() {
  // A negative start time means no strike yet.
  if (startedAt_ < 0) return;
  const double t = engine::Clock::Now() - startedAt_;
  Pose(AngleAt(t), ScaleAt(t));
}

void HammerStrike::Pose(float angle, float scale) {
  gameObject().SetLocalRotation(angle);
  gameObject().SetLocalScale({scale, scale, 1});
}

const engine::MethodTable& HammerStrike::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<HammerStrike>(
      nullptr, {{"Do", [](HammerStrike& h, const engine::Value&) { h.Do(); }}});
  return table;
}

}  // namespace anim
