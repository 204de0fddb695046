#pragma once
#include "display/AdapteInterface.h"

// Fits the scene camera to the screen's shape once at start-up. It sits on the camera's scene
// object, whose x and y the camera follows every frame (the page slide moves that object).
class ScreenAdaptation : public AdapteInterface {
 public:
  // Design width and height in design pixels.
  static float width;
  static float height;
  // World units by which the camera was moved up; screens move bottom controls up by it.
  static float clip_height;
  // The widest width/height ratio that is fitted; wider screens are fitted as if this wide.
  static float maxRatio;
  // The player's switch (--setting keep_proportions=1, or in settings.json): the design area is
  // scaled evenly and centred on the screen instead of stretched to fill it.
  static constexpr const char* kKeepProportions = "keep_proportions";
  // Puts the static fields back to their start values (tests start clean).
  static void Reset();

  // Fits the camera; the scene controller calls it once at start-up.
  void init() { Adaptation(); }
  // Sets the camera's aspect, and on screens wider than the design its half-height, clip_height,
  // CoordinateSystem's clip and the camera object's y; with keep_proportions the camera takes the
  // screen's shape and shows the whole design area, and nothing moves. Runs once per object.
  void Adaptation();

  // Keeps the camera on this object after the frame's tweens have moved it.
  void LateUpdate() override;

 private:
  void SyncCamera();
};
