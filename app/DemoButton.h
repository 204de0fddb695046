#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// The demo scene's button: darkens while pressed; when released it logs a line and shows a toast.
class DemoButton : public engine::Component {
 public:
  void OnTouchDown(engine::Vec2 world) override;
  void OnTouchUp(engine::Vec2 world) override;

 private:
  engine::Color normal_;
};
