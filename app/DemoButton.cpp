/*
 * Saves the renderer's colour on press, darkens it and restores it on release, so a press must
 * come before each release.
 */
#include "app/DemoButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Overlay.h"

void DemoButton::OnTouchDown(engine::Vec2) {
  if (auto* r = gameObject().renderer()) {
    normal_ = r->color;
    // Alpha is kept: green 0.72 becomes 0.432.
    r->color = {normal_.r * 0.6f, normal_.g * 0.6f, normal_.b * 0.6f, normal_.a};
  }
}

void DemoButton::OnTouchUp(engine::Vec2) {
  if (auto* r = gameObject().renderer()) r->color = normal_;
  engine::Log::Write("DemoButton released");
  engine::Overlay::SetToast("Button released", 2);
}
