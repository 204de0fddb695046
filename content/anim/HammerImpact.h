#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace anim {

// The burst where the hammer's head lands: hidden while the hammer swings, then it bursts out
// and fades over kBurstTime and removes itself. With reduced motion it shows still, at full size,
// for the same time.
class HammerImpact : public engine::Component {
 public:
  // From the strike's start to the head on the tile (HammerStrike's swing back and down).
  static constexpr double kLandTime = 0.16;
  static constexpr double kBurstTime = 0.3;

  // The burst's scale and alpha at a time since the strike began (alpha 0 before the landing).
  static float ScaleAt(double t, bool reduced);
  static float AlphaAt(double t, bool reduced);

  void Start() override;
  void Update() override;

 private:
  void Pose(double t);
  // Made in the frame of the strike's start.
  double startedAt_ = engine::Clock::Now();
  bool reduced_ = false;
};

}  // namespace anim
