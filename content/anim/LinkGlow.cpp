#include "content/anim/LinkGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawnRect.h"

namespace anim {

namespace {

float Smooth(double t) {
  const float x = static_cast<float>(std::clamp(t, 0.0, 1.0));
  return x * x * (3 - 2 * x);
}

void SetAlpha(engine::SceneObject* o, float a) {
  if (engine::SpriteRenderer* r = o ? o->renderer() : nullptr) r->color.a = a;
}

}  // namespace

float LinkGlow::LineAlphaAt(double t) { return Smooth(t / kFadeIn); }

float LinkGlow::FlareAlphaAt(double t) {
  if (t < kFlarePeak) return Smooth(t / kFlarePeak);
  return 1 - Smooth((t - kFlarePeak) / (kFlareEnd - kFlarePeak));
}

void LinkGlow::Start() {
  startedAt_ = engine::Clock::Now();
  KeepClear();
  Show(0);
}

void LinkGlow::KeepClear() {
  const engine::Camera& cam = gameObject().scene().camera();
  const float halfW = cam.orthographicSize * cam.aspect, halfH = cam.orthographicSize;
  engine::Rect area{cam.position.x - halfW, cam.position.y - halfH, 2 * halfW, 2 * halfH};
  if (ClearArea) area = engine::Intersect(area, ClearArea(gameObject()));
  const engine::Vec3 at = gameObject().position();
  drawnAt_ = {at.x, at.y};
  if (engine::Empty(area)) return;
  // Into the area shrunk by kInView; an area narrower than that keeps its middle line.
  auto into = [](float v, float lo, float hi) {
    return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
  };
  drawnAt_ = {into(at.x, area.x + kInView, area.x + area.w - kInView),
              into(at.y, area.y + kInView, area.y + area.h - kInView)};
  const float dx = drawnAt_.x - at.x, dy = drawnAt_.y - at.y;
  // The shift in the piece's own turned axes.
  const float turn = gameObject().rotation() * 3.1415927f / 180;
  const engine::Vec2 local{dx * std::cos(turn) + dy * std::sin(turn),
                           -dx * std::sin(turn) + dy * std::cos(turn)};
  for (engine::SceneObject* o : {&gameObject(), gameObject().Find("Flare")}) {
    engine::SpriteRenderer* r = o ? o->renderer() : nullptr;
    if (!r || !r->sprite.texture) continue;
    engine::ShiftPicture(*r, local);
    // The glow of a piece next to the HUD, or of a stub pointing at it, stops at the area's edge.
    if (!engine::CropTo(*o, area)) r->enabled = false;
  }
}

void LinkGlow::Update() {
  if (startedAt_ < 0) return;
  const double t = engine::Clock::Now() - startedAt_;
  Show(t);
  if (t >= kFlareEnd) startedAt_ = -1;  // settled: nothing more to change
}

void LinkGlow::Show(double t) {
  SetAlpha(&gameObject(), LineAlphaAt(t));
  SetAlpha(gameObject().Find("Flare"), FlareAlphaAt(t));
}

}  // namespace anim
