#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace anim {

// A link piece that glows in: its line fades up from nothing in kFadeIn seconds while a
// white-hot copy of it ("Flare", a child) flashes up and dies away by kFlareEnd, so the route
// lights up and settles to its blue glow within the 0.2 s it is shown. The line keeps to a clear
// area: the camera's view, cut down by ClearArea where it is given (the game screen leaves out
// its HUD). A piece whose cell lies less than kInView inside that area (the ring round the
// board: beyond the screen's sides, under the timer bar, on the power-up buttons) is drawn
// kInView inside it instead, and no piece draws outside it; the piece object itself stays on
// its cell.
class LinkGlow : public engine::Component {
 public:
  static constexpr double kFadeIn = 0.06;
  static constexpr double kFlarePeak = 0.05;
  static constexpr double kFlareEnd = 0.18;
  static constexpr float kInView = 0.08f;  // world units from the area's edge to the line

  // The world box the line may be drawn in (y up, x and y its bottom-left), asked once when the
  // piece first shows; unset, the whole view.
  std::function<engine::Rect(const engine::SceneObject& piece)> ClearArea;

  // The line's and the flare's alpha at a time since the piece was made.
  static float LineAlphaAt(double t);
  static float FlareAlphaAt(double t);

  void Start() override;
  void Update() override;

  // The world point the piece's centre is drawn on (its cell's centre unless moved into the
  // clear area); set when the piece first shows.
  engine::Vec2 drawnAt() const { return drawnAt_; }

 private:
  void Show(double t);
  // Moves the drawn pictures (through their pivots) into the clear area and cuts off what would
  // still fall outside it; the object stays put.
  void KeepClear();
  double startedAt_ = -1;
  engine::Vec2 drawnAt_;
};

}  // namespace anim
