#include "content/anim/LinkGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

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
  KeepInView();
  Show(0);
}

void LinkGlow::KeepInView() {
  const engine::Camera& cam = gameObject().scene().camera();
  const float halfW = cam.orthographicSize * cam.aspect - kInView;
  const float halfH = cam.orthographicSize - kInView;
  const engine::Vec3 at = gameObject().position();
  const float dx = std::clamp(at.x, cam.position.x - halfW, cam.position.x + halfW) - at.x;
  const float dy = std::clamp(at.y, cam.position.y - halfH, cam.position.y + halfH) - at.y;
  if (dx == 0 && dy == 0) return;
  // The shift in the piece's own turned axes, as a fraction of its picture.
  const float turn = gameObject().rotation() * 3.1415927f / 180;
  const float lx = dx * std::cos(turn) + dy * std::sin(turn);
  const float ly = -dx * std::sin(turn) + dy * std::cos(turn);
  for (engine::SceneObject* o : {&gameObject(), gameObject().Find("Flare")}) {
    engine::SpriteRenderer* r = o ? o->renderer() : nullptr;
    if (!r || !r->sprite.texture || r->sprite.pixelsPerUnit <= 0) continue;
    const float w = r->sprite.texture->width / r->sprite.pixelsPerUnit;
    const float h = r->sprite.texture->height / r->sprite.pixelsPerUnit;
    if (w > 0) r->sprite.pivot.x -= lx / w;
    if (h > 0) r->sprite.pivot.y -= ly / h;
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
