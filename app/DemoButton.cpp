#include "app/DemoButton.h"

#include "engine/Log.h"
#include "engine/Overlay.h"
#include "engine/SceneObject.h"

void DemoButton::OnTouchDown(engine::Vec2) {
  if (auto* r = gameObject().renderer()) {
    normal_ = r->color;
    r->color = {normal_.r * 0.6f, normal_.g * 0.6f, normal_.b * 0.6f, normal_.a};
  }
}

void DemoButton::OnTouchUp(engine::Vec2) {
  if (auto* r = gameObject().renderer()) r->color = normal_;
  engine::Log::Write("DemoButton released");
  engine::Overlay::SetToast("Button released", 2);
}
