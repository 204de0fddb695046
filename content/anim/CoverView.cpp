#include "content/anim/CoverView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawnRect.h"

namespace anim {

void CoverView::Start() { drawnScale_ = gameObject().localScale(); }

void CoverView::LateUpdate() {
  engine::SceneObject& o = gameObject();
  o.SetLocalScale(drawnScale_);
  const engine::Rect drawn = engine::DrawnRect(o);
  if (engine::Empty(drawn)) return;
  const engine::Camera& cam = o.scene().camera();
  const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
  const float cy = drawn.y + drawn.h / 2;
  // Sideways only the camera's width counts: a page slide moves the camera to the next page,
  // whose own background covers its side.
  const float s = std::max(
      {1.0f, halfW / (drawn.w / 2), (std::abs(cam.position.y - cy) + halfH) / (drawn.h / 2)});
  if (s > 1) o.SetLocalScale({drawnScale_.x * s, drawnScale_.y * s, drawnScale_.z});
}

}  // namespace anim
