#include "content/anim/PriceLook.h"

#include <cmath>

#include "data/GameConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace anim {

namespace {
// Greyed towards the background, but the symbol and price still read.
constexpr float kDim = 0.55f;
}  // namespace

void PriceLook::Tint(bool dim) {
  const float k = dim ? kDim : 1;
  auto paint = [&](auto& self, engine::SceneObject& o) -> void {
    // Alpha belongs to the button's own press and hide looks: only the colour is ours.
    if (engine::SpriteRenderer* r = o.renderer()) r->color = {k, k, k * 1.05f, r->color.a};
    for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  paint(paint, gameObject());
}

void PriceLook::Update() {
  const bool dim = GameConfig::GEMNUM < price;
  // The button's press resets its picture's colour; paint again whenever it may have.
  Tint(dim);
  dimmed_ = dim;
  if (wiggleFrom_ < 0) return;
  engine::SceneObject* icon = gameObject().Find("Icon");
  const double t = (engine::Clock::Now() - wiggleFrom_) / kWiggleSeconds;
  if (!icon || t >= 1) {
    if (icon) icon->SetLocalRotation(0);
    wiggleFrom_ = -1;
    return;
  }
  // Three swings that die away.
  icon->SetLocalRotation(static_cast<float>(16 * (1 - t) * std::sin(t * 6 * M_PI)));
}

void PriceLook::OnTouchDown(engine::Vec2) { left_ = false; }

void PriceLook::OnTouchDrag(engine::Vec2 world) {
  const engine::BoxCollider2D* c = gameObject().collider();
  if (!c) return;
  const engine::Vec2 local = gameObject().InverseTransformPoint(world);
  if (std::abs(local.x - c->offset.x) > c->size.x / 2 ||
      std::abs(local.y - c->offset.y) > c->size.y / 2)
    left_ = true;
}

void PriceLook::OnTouchUp(engine::Vec2 world) {
  OnTouchDrag(world);
  if (dragged && !left_) wiggleFrom_ = engine::Clock::Now();
}

}  // namespace anim
