#pragma once
#include "engine/core/Component.h"

namespace anim {

// A link piece that glows in: its line fades up from nothing in kFadeIn seconds while a
// white-hot copy of it ("Flare", a child) flashes up and dies away by kFlareEnd, so the route
// lights up and settles to its blue glow within the 0.2 s it is shown. A piece whose cell lies
// outside the camera's view (the ring round the board at the screen's sides) is drawn kInView
// inside the view's edge instead; the piece object itself stays on its cell.
class LinkGlow : public engine::Component {
 public:
  static constexpr double kFadeIn = 0.06;
  static constexpr double kFlarePeak = 0.05;
  static constexpr double kFlareEnd = 0.18;
  static constexpr float kInView = 0.08f;  // world units from the view's edge to the line

  // The line's and the flare's alpha at a time since the piece was made.
  static float LineAlphaAt(double t);
  static float FlareAlphaAt(double t);

  void Start() override;
  void Update() override;

 private:
  void Show(double t);
  // Moves the drawn pictures (through their pivots) into the view; the object stays put.
  void KeepInView();
  double startedAt_ = -1;
};

}  // namespace anim
