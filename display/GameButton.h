#pragma once
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "events/EventDispatcher.h"

// The touch button. A release of a touch that began on it dispatches "mouse_up" on the button,
// wherever the finger is lifted; while pressed it sinks or turns slightly transparent, and it can
// report drags ("mouse_draging" with a DEvent) and lock itself after a click.
class GameButton : public EventDispatcher {
 public:
  // Name of the routine that unlocks a waiting button.
  static constexpr const char* kEnableRoutine = "Enable";

  // Report drags while pressed.
  bool LookDraging = false;
  // Lock (disable the collider) after each click.
  bool onceClick = false;
  // Opacity of the picture while pressed (kind 0).
  float PressAlpha = 0.95f;
  // With onceClick: unlock again after ButtonWaitTime.
  bool ButtonWait = false;
  // Seconds until a waiting button unlocks.
  float ButtonWaitTime = 1;
  // The button's picture, found when it first becomes active; none for a blank button.
  engine::SpriteRenderer* sr = nullptr;
  // A press is under way (drag reports allowed).
  bool Draging = false;
  // Feedback: 0 turns transparent, 1 sinks, anything else none.
  int Anim_type = 0;
  // World y when the press began (kind 1).
  float source_y = 0;

  // Lets the owner switch drag reports on or off for the current press.
  void SetDrag(bool T) { Draging = T; }
  // Starts the routine that enables the collider again after ButtonWaitTime seconds.
  void Enable();

  // First activation finds the picture; every activation unlocks a onceClick button.
  void OnEnable() override;
  // Press: feedback starts, drags may be reported.
  void OnTouchDown(engine::Vec2 world) override;
  // Drag: "mouse_draging" with the world point, while LookDraging and Draging.
  void OnTouchDrag(engine::Vec2 world) override;
  // Release: feedback ends, "mouse_up" is dispatched, then a onceClick button locks.
  void OnTouchUp(engine::Vec2 world) override;

 protected:
  // Replaces the dispatcher's destroy notification: stops Enable and keeps the listener tables
  // until the object is gone.
  void OnDestroy() override;

 private:
  void SetColliderEnabled(bool enabled);
  bool pictureLooked_ = false;
};
