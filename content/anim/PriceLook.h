#pragma once
#include "engine/core/Component.h"

namespace anim {

// The look of a power-up button that says what it costs: dimmed while the gems are short of its
// price (it still takes the tap, which the game answers), and, for a button that is dragged
// (the hammer), a short wiggle of its symbol when it is tapped and let go in place, so the
// player sees it wants pulling onto a tile.
class PriceLook : public engine::Component {
 public:
  int price = 0;
  bool dragged = false;

  void Update() override;
  void OnTouchDown(engine::Vec2 world) override;
  void OnTouchDrag(engine::Vec2 world) override;
  void OnTouchUp(engine::Vec2 world) override;

  // Whether the button shows as short of gems.
  bool dimmed() const { return dimmed_; }
  // Whether the symbol is wiggling.
  bool wiggling() const { return wiggleFrom_ >= 0; }

  static constexpr float kWiggleSeconds = 0.6f;

 private:
  void Tint(bool dim);

  bool dimmed_ = false, left_ = false;
  double wiggleFrom_ = -1;
};

}  // namespace anim
