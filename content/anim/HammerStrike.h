#pragma once
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"

namespace anim {

// The hammer's strike: on the call "Do" it swings back and then down onto the tile in a little
// under 0.2 s, pressing in as it lands. Idle it leans back, ready to strike.
class HammerStrike : public engine::Component {
 public:
  static constexpr float kRestAngle = 25;  // degrees, leaning back (counter-clockwise)
  static constexpr float kBackAngle = 50;  // the top of the back swing
  static constexpr float kHitAngle = -35;  // the head on the tile
  static constexpr double kSwingBack = 0.06;
  static constexpr double kSwingDown = 0.1;

  // Starts the strike (the trigger "Do").
  void Do();
  // The strike's angle and scale at a time into it.
  static float AngleAt(double t);
  static float ScaleAt(double t);

  void Start() override;
  void Update() override;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

 private:
  void Pose(float angle, float scale);
  double startedAt_ = -1;
};

}  // namespace anim
