#pragma once
#include <string>
#include <vector>

#include "content/art/GlyphArt.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace anim {

// Shows the toast of engine::Overlay as part of the scene: its text in the toast letters on the
// dark tip pill, on one line, shrunk to fit the screen's width, and placed where it covers no
// touch area (a collider) of the scene and nothing marked KeepClear, as near the lower part of
// the screen as it can; of a touch area marked MayCoverBelow it may cover the lower part. It
// takes no touches itself. Characters without a letter are left out, with a log line.
class ToastView : public engine::Component {
 public:
  // Design pixels at scale 1: the pill picture's height (the pill is 1 pixel in from its
  // edges), the room from its ends to the text, the least room to the screen's edges and to any
  // touch area.
  static constexpr float kHeight = 36;
  static constexpr float kPad = 14;
  static constexpr float kMargin = 8;
  static constexpr float kClear = 4;
  // Seconds the toast takes to fade in, and to fade out at the end of its time.
  static constexpr double kFadeIn = 0.15;
  static constexpr double kFadeOut = 0.2;
  // Seconds a toast in view takes to glide to a new place when its own is taken.
  static constexpr double kGlide = 0.25;
  // Where the toast goes when the screen there is free: this far down the screen.
  static constexpr float kPreferredDown = 0.84f;

  // The pill picture, design pixels: kPillWidth x kHeight with round ends of kPillRadius that
  // end kCapCurve in from its sides. Each end piece is kCapWidth wide and reaches over the
  // stretched middle (cut from the straight part), so no gap shows between them where the
  // pieces are drawn at whole pixels.
  static constexpr float kPillWidth = 80;
  static constexpr float kPillRadius = 17;
  static constexpr float kCapCurve = 18;
  static constexpr float kCapWidth = 22;
  static constexpr float kMiddleFrom = 35, kMiddleWidth = 10;

  // Letters by position in art::kToastChars, and the pill.
  std::vector<art::Glyph> letters;
  std::shared_ptr<engine::Texture> pill;
  std::string sortingLayer;
  int sortingOrder = 0;

  // The scaled, placed toast (children Left, Center, Right and Text); inactive with no toast.
  engine::Ref<engine::SceneObject> body;

  // The text on show ("" for none), its width in world units at scale 1 and the box the toast
  // covers in world units once in place (empty with no toast).
  const std::string& shown() const { return shown_; }
  engine::Rect box() const { return box_; }
  // The world width of text in the toast letters at scale 1 (the pill not counted).
  float TextWidth(const std::string& text) const;

  void Start() override;
  void LateUpdate() override;

 private:
  void Build(const std::string& text);
  // Scales and places the body for the screen and its touch areas.
  void Place();
  void Fade(float alpha);
  std::string shown_;
  float textWidth_ = 0;
  double shownAt_ = 0;
  engine::Rect box_;
  // Where the body goes (centre, world units) and at what scale; where a glide there began and
  // when (engine seconds; < 0 while none runs).
  struct Spot {
    float x = 0, y = 0, scale = 1;
  };
  Spot target_, from_;
  double glideFrom_ = -1;
  engine::Ref<engine::SceneObject> left_, center_, right_, text_;
};

}  // namespace anim
