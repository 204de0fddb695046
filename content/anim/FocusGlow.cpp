#include "content/anim/FocusGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace anim {

namespace {
constexpr float kUnit = 100;
// The glow stands this far outside the shape it follows (the keyboard play's box is 3 design
// pixels wider each way than the touch area).
constexpr float kGap = 3;
}  // namespace

float FocusGlow::CornerRadius(const engine::SceneObject* target, float w, float h) {
  const float side = std::min(w, h);
  if (!target || target->name().rfind("gamessY", 0) == 0) return 10 / kUnit;  // a tile
  if (std::abs(w - h) < 2 / kUnit) return side / 2;                           // round
  if (w >= 2 * h) return h / 2;                                               // a pill
  return std::min(side / 2, (22 + kGap) / kUnit);  // a rounded button (the power-ups)
}

void FocusGlow::LateUpdate() {
  engine::SceneObject& o = gameObject();
  if (o.childCount() < 4 + static_cast<size_t>(kCorners)) return;
  // The keyboard play stretched the sides to the box it frames: read the box back.
  const float full = (kSide + kBar) / kUnit, bar = kBar / kUnit;
  engine::SceneObject* top = o.child(0);
  engine::SceneObject* left = o.child(2);
  const float w = top->localScale().x * full - bar, h = left->localScale().x * full - bar;
  const engine::Vec3 at = o.position();
  // The cursor draws nothing that takes touches: what is hit here is what it frames.
  const engine::SceneObject* target = o.scene().HitTest({at.x, at.y});
  const float r = std::clamp(CornerRadius(target, w, h), 0.0f, std::min(w, h) / 2);
  // The sides shorten to leave the corners their arcs, reaching a pixel into each so no seam
  // shows where they meet; a side of no length hides.
  for (int k = 0; k < 4; ++k) {
    engine::SceneObject* s = o.child(k);
    const float length = (k < 2 ? w : h) - 2 * r;
    engine::Vec3 scale = s->localScale();
    scale.x = std::max(length + 2 / kUnit, 0.0f) / full;
    s->SetLocalScale(scale);
    if (engine::SpriteRenderer* sr = s->renderer()) sr->enabled = length > 1 / kUnit;
  }
  // The corner size nearest the radius, scaled to it exactly.
  int pick = 0;
  for (int k = 1; k < kCorners; ++k)
    if (std::abs(kRadii[k] / kUnit - r) < std::abs(kRadii[pick] / kUnit - r)) pick = k;
  const float scale = r / (kRadii[pick] / kUnit);
  const struct {
    float sx, sy, turn;
  } corners[] = {{1, 1, 0}, {-1, 1, 90}, {-1, -1, 180}, {1, -1, 270}};
  for (int k = 0; k < kCorners; ++k) {
    engine::SceneObject* c = o.child(4 + k);
    if (k != pick) {
      if (c->activeSelf()) c->SetActive(false);
      continue;
    }
    if (!c->activeSelf()) c->SetActive(true);
    for (size_t q = 0; q < c->childCount() && q < 4; ++q) {
      engine::SceneObject* piece = c->child(q);
      piece->SetLocalPosition({corners[q].sx * (w / 2 - r), corners[q].sy * (h / 2 - r), 0});
      piece->SetLocalRotation(corners[q].turn);
      piece->SetLocalScale({scale, scale, 1});
    }
  }
}

}  // namespace anim
