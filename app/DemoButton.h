#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// The demo scene's button: darkens while pressed; when released it logs a line and shows a toast.
class DemoButton : public engine::Component {
 public:
  void OnTouchDown(engine::Vec2 world) override;
  void OnTouchUp(engine::Vec2 world) override;

 private:
  engine::Color normal_;
};
