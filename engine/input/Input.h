#pragma once
#include <cstdint>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class Scene;

// Where the screen picture lies inside a window, in window coordinates.
struct Letterbox {
  float x = 0, y = 0, w = 0, h = 0;
  // The largest rectangle of the screen's shape that fits the window, centred in it.
  static Letterbox Fit(float windowW, float windowH, int screenW, int screenH);
  // A window point as a pixel of the screen picture (outside the picture when in the bars).
  Vec2 WindowToScreen(Vec2 window, int screenW, int screenH) const;
};

// Turns SDL mouse, touch, key and window events into scene touches, key presses (SDL's key names)
// and application notifications.
// One pointer at a time: the first finger down owns the touch until it lifts; the mouse is used
// only while no finger is down, and SDL's mouse events made from fingers are ignored.
class Input {
 public:
  // Handles one event for a window of windowW x windowH showing the scene's camera picture in box.
  // Answers false when the event asks the program to quit.
  bool Handle(const SDL_Event& e, Scene& scene, const Letterbox& box, Vec2 windowSize);
  // A mouse button or a finger is down.
  bool pressed() const { return mouseDown_ || fingerDown_; }

 private:
  Vec2 ToWorld(Scene& scene, const Letterbox& box, Vec2 window) const;

  bool mouseDown_ = false;
  bool fingerDown_ = false;
  int64_t finger_ = 0;
  bool minimized_ = false;
};

}  // namespace engine
