#include "engine/render/DrawnRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// The frame's rectangle in texels (the whole texture when empty; a solid rectangle is measured
// in texels too).
Rect FrameRect(const SpriteFrame& f) {
  if (f.texture && (f.rect.w <= 0 || f.rect.h <= 0))
    return {0, 0, float(f.texture->width), float(f.texture->height)};
  return f.rect;
}

float Ppu(const SpriteFrame& f) { return f.pixelsPerUnit > 0 ? f.pixelsPerUnit : 100; }

// The bounding box of a box's four corners under m.
Rect Map(const Affine& m, const Rect& r) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p :
       {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
    const Vec2 q = m.Apply(p);
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// From the sprite's own unflipped space to the world: a flipped sprite is its picture drawn under
// a mirrored transform.
Affine SpriteToWorld(const SceneObject& o, const SpriteRenderer& r) {
  return o.localToWorld() * Affine{r.flipX ? -1.0f : 1.0f, 0, 0, r.flipY ? -1.0f : 1.0f, 0, 0};
}

// The sprite's box in its own space.
Rect LocalBox(const SpriteFrame& f) {
  const Rect t = FrameRect(f);
  const float w = t.w / Ppu(f), h = t.h / Ppu(f);
  return {-f.pivot.x * w, -f.pivot.y * h, w, h};
}

}  // namespace

Rect DrawnRect(const SceneObject& o) {
  const SpriteRenderer* r = o.renderer();
  if (!r || !r->enabled) return {};
  const Rect t = FrameRect(r->sprite);
  if (t.w <= 0 || t.h <= 0) return {};
  return Map(SpriteToWorld(o, *r), LocalBox(r->sprite));
}

Rect DrawnTree(const SceneObject& o) {
  if (!o.activeSelf() || o.destroyPending()) return {};
  Rect box = DrawnRect(o);
  for (size_t i = 0; i < o.childCount(); ++i) box = Union(box, DrawnTree(*o.child(i)));
  return box;
}

Rect Union(const Rect& a, const Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ShiftPicture(SpriteRenderer& r, Vec2 d) {
  SpriteFrame& f = r.sprite;
  const Rect t = FrameRect(f);
  const float w = t.w / Ppu(f), h = t.h / Ppu(f);
  // A flipped picture is drawn mirrored about its object: its pivot moves the other way.
  if (w > 0) f.pivot.x -= (r.flipX ? -d.x : d.x) / w;
  if (h > 0) f.pivot.y -= (r.flipY ? -d.y : d.y) / h;
}

bool CropTo(SceneObject& o, const Rect& world) {
  SpriteRenderer* r = o.renderer();
  if (!r) return false;
  SpriteFrame& f = r->sprite;
  const Rect t = FrameRect(f);
  if (t.w <= 0 || t.h <= 0) return false;
  const float ppu = Ppu(f);
  const Rect box = LocalBox(f);
  const Rect keep = Intersect(box, Map(SpriteToWorld(o, *r).Inverse(), world));
  if (Empty(keep)) return false;
  // The kept part in texels (rows counted from the top), rounded inwards to whole texels.
  float u0 = (keep.x - box.x) * ppu, u1 = (keep.x + keep.w - box.x) * ppu;
  float v0 = (box.y + box.h - keep.y - keep.h) * ppu, v1 = (box.y + box.h - keep.y) * ppu;
  constexpr float kSlack = 1e-3f;  // float noise in the mapping is no reason to lose a texel
  u0 = std::ceil(u0 - kSlack), v0 = std::ceil(v0 - kSlack);
  u1 = std::floor(u1 + kSlack), v1 = std::floor(v1 + kSlack);
  if (u1 <= u0 || v1 <= v0) return false;
  // The pivot that keeps the kept texels where they were drawn.
  const float left = box.x + u0 / ppu, bottom = box.y + box.h - v1 / ppu;
  const float w = (u1 - u0) / ppu, h = (v1 - v0) / ppu;
  f.rect = {t.x + u0, t.y + v0, u1 - u0, v1 - v0};
  f.pivot = {-left / w, -bottom / h};
  return true;
}

}  // namespace engine
