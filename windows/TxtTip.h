#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "events/IntervalTimer.h"
#include "windows/WindowsBase.h"

// The short text tip: one text picture on a pill stretched to its width. Grows in, shows for
// 1.3 s, shrinks and disposes itself. The opener gives it the fixed Id 25.
class TxtTip : public WindowsBase {
 public:
  engine::Ref<engine::SceneObject> leftObj;
  float left_width = 25;
  engine::Ref<engine::SceneObject> centerObj;
  float center_width = 10;
  engine::Ref<engine::SceneObject> rightObj;
  float right_width = 25;
  // Template of the dismiss timer.
  engine::Template hideTime;
  // The text pictures, by text number.
  std::vector<engine::Template> txt;
  // Width of each text picture in design pixels.
  std::vector<float> widths;
  // The dismiss timer; none until init.
  engine::Ref<IntervalTimer> DimissTime;

  // Shows text txtId (an unknown number shows the empty pill) and opens the tip.
  void init(int txtId);
  // Fully in: the dismiss timer starts (1.3 s).
  void WindowsIn() override;
  // Called by the timer: closes the tip.
  void WaitDissComplete();
  // Fully out: the tip disposes itself.
  void WindowsOut(const std::string& Type) override;
  // Disposes the timer, then the base Dispose.
  void Dispose() override;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
