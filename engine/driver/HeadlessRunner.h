#pragma once
#include "engine/core/Scene.h"
#include "engine/driver/StartupProbe.h"

namespace engine {

// Runs a scene with a fixed frame step and no window: for tests, bots and replays.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Scene& scene, double step = 1.0 / 60.0) : scene_(scene), step_(step) {}

  double step() const { return step_; }
  void SetStep(double step) { step_ = step; }
  void Frame() {
    scene_.Frame(step_);
    StartupProbe::FirstFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until at least the given seconds of engine time have passed (at least one frame);
  // while the clock is paused it runs one frame.
  void RunFor(double seconds);

  // A touch at a world point, routed in the next frame.
  void Press(Vec2 world) { scene_.QueueTouch(TouchPhase::Down, world); }
  void Drag(Vec2 world) { scene_.QueueTouch(TouchPhase::Drag, world); }
  void Release(Vec2 world) { scene_.QueueTouch(TouchPhase::Up, world); }
  // Press, one frame, release, one frame.
  void Tap(Vec2 world);

 private:
  Scene& scene_;
  double step_;
};

}  // namespace engine
