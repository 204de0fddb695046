#include "content/anim/KeepInArea.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/DrawnRect.h"

namespace anim {

namespace {

// The least move that brings [lo, hi] inside [areaLo, areaHi]; one longer than the area keeps
// its high end at the area's.
float Into(float lo, float hi, float areaLo, float areaHi) {
  if (hi > areaHi) return areaHi - hi;
  if (lo < areaLo) return areaLo - lo;
  return 0;
}

}  // namespace

void KeepInArea::Start() {
  engine::SceneObject& o = gameObject();
  if (engine::SpriteRenderer* r = o.renderer()) {
    if (started_)
      r->sprite.pivot = pivot_;
    else
      pivot_ = r->sprite.pivot;
  }
  children_.clear();
  applied_ = shift_ = {};
  for (size_t i = 0; i < o.childCount(); ++i) children_.emplace_back(o.child(i));
  started_ = true;
  Fit();
}

void KeepInArea::LateUpdate() {
  if (started_) Fit();
}

void KeepInArea::Fit() {
  engine::SceneObject& o = gameObject();
  const engine::Vec3 scale = o.localScale();
  if (!ClearArea || !o.renderer() || scale.x == 0 || scale.y == 0) return;
  // Measured where the picture would be unmoved.
  Move({-applied_.x, -applied_.y});
  applied_ = {};
  shift_ = {};
  const engine::Rect area = ClearArea(o);
  const engine::Rect box = engine::DrawnRect(o);
  if (engine::Empty(area) || engine::Empty(box)) return;
  shift_ = {Into(box.x, box.x + box.w, area.x, area.x + area.w),
            Into(box.y, box.y + box.h, area.y, area.y + area.h)};
  // In the object's own units (it is drawn unturned under an unscaled parent).
  applied_ = {shift_.x / scale.x, shift_.y / scale.y};
  Move(applied_);
}

void KeepInArea::Move(engine::Vec2 d) {
  if (d.x == 0 && d.y == 0) return;
  engine::ShiftPicture(*gameObject().renderer(), d);
  for (const engine::Ref<engine::SceneObject>& ref : children_) {
    engine::SceneObject* c = ref.get();
    if (!c) continue;
    const engine::Vec3 p = c->localPosition();
    c->SetLocalPosition({p.x + d.x, p.y + d.y, p.z});
  }
}

}  // namespace anim
