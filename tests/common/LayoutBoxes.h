#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/Num.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AtlasPage.h"
#include "engine/render/DrawnRect.h"

// Boxes of what a screen shows, for layout tests: design pixels of world space (world units
// x 100, y up).
struct LayoutBox {
  std::string name;
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;

  bool empty() const { return left > right || bottom > top; }
  float width() const { return right - left; }
  void Add(const LayoutBox& o) {
    left = std::min(left, o.left), bottom = std::min(bottom, o.bottom);
    right = std::max(right, o.right), top = std::max(top, o.top);
  }
};

inline std::ostream& operator<<(std::ostream& os, const LayoutBox& b) {
  return os << b.name << " [" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top
            << "]";
}

// At least gap design pixels between the two, on one axis.
inline bool Apart(const LayoutBox& a, const LayoutBox& b, float gap) {
  return a.right + gap <= b.left || b.right + gap <= a.left || a.top + gap <= b.bottom ||
         b.top + gap <= a.bottom;
}

inline bool Inside(const LayoutBox& inner, const LayoutBox& outer, float margin = 0) {
  return inner.left >= outer.left + margin && inner.right <= outer.right - margin &&
         inner.bottom >= outer.bottom + margin && inner.top <= outer.top - margin;
}

// What the camera shows.
inline LayoutBox ScreenBox(const engine::Camera& cam) {
  const float halfH = cam.orthographicSize * 100, halfW = halfH * cam.aspect;
  const float cx = cam.position.x * 100, cy = cam.position.y * 100;
  return {"screen", cx - halfW, cy - halfH, cx + halfW, cy + halfH};
}

// The touch area of an object's collider.
inline LayoutBox ColliderBox(const engine::SceneObject& o) {
  const engine::BoxCollider2D* c = o.collider();
  if (!c) return {o.name()};
  const engine::Vec3 scale = o.lossyScale();
  const engine::Vec2 at = o.TransformPoint(c->offset);
  const float hw = std::abs(c->size.x * scale.x) / 2, hh = std::abs(c->size.y * scale.y) / 2;
  return {o.name(), (at.x - hw) * 100, (at.y - hh) * 100, (at.x + hw) * 100, (at.y + hh) * 100};
}

// Alpha of texel (x, y) of a picture, drawn or baked (read from its atlas page); -1 when its
// pixels cannot be had.
inline int TexelAlpha(const engine::Texture& t, int x, int y) {
  if (!t.rgba.empty()) return t.rgba[(y * t.width + x) * 4 + 3];
  if (t.levels.empty() || !t.levels[0].page) return -1;
  const engine::AtlasPiece& at = t.levels[0];
  const std::vector<uint8_t>& page = at.page->Pixels();
  if (page.empty()) return -1;
  const int px = at.x + x * at.w / t.width, py = at.y + y * at.h / t.height;
  return page[(py * at.page->width() + px) * 4 + 3];
}

// The inked part of one object's own picture: the pixels at least a quarter opaque (the whole
// picture when its pixels cannot be had). Empty when it draws nothing.
inline LayoutBox InkBox(const engine::SceneObject& o) {
  LayoutBox box{o.name()};
  const engine::SpriteRenderer* r = o.renderer();
  if (!r || !r->enabled || !r->sprite.texture || (r->color * r->materialColor).a < 0.05f)
    return box;
  const engine::Texture& t = *r->sprite.texture;
  engine::Rect rect = r->sprite.rect;
  if (rect.w <= 0 || rect.h <= 0) rect = {0, 0, float(t.width), float(t.height)};
  // Inked texel bounds inside rect: x0..x1 from the left, y0..y1 from the top.
  // Kept by picture and rectangle; the name guards against a freed picture's address reused.
  static std::map<std::tuple<const engine::Texture*, std::string, std::vector<int>>, engine::Rect>
      inked;
  const std::vector<int> key{int(rect.x), int(rect.y), int(rect.w), int(rect.h)};
  auto [it, fresh] = inked.try_emplace({&t, t.name, key});
  if (fresh) {
    it->second = {0, 0, rect.w, rect.h};
    if (TexelAlpha(t, int(rect.x), int(rect.y)) >= 0) {
      int lx = int(rect.w), ly = int(rect.h), hx = -1, hy = -1;
      for (int y = 0; y < int(rect.h); ++y)
        for (int x = 0; x < int(rect.w); ++x)
          if (TexelAlpha(t, int(rect.x) + x, int(rect.y) + y) >= 64)
            lx = std::min(lx, x), hx = std::max(hx, x), ly = std::min(ly, y), hy = std::max(hy, y);
      it->second = hx < 0
                       ? engine::Rect{}
                       : engine::Rect{float(lx), float(ly), float(hx - lx + 1), float(hy - ly + 1)};
    }
  }
  if (it->second.w <= 0) return box;
  // The inked share of the drawn box, mirrored with the sprite (turns and mirroring scales are not
  // looked at).
  float u0 = it->second.x / rect.w, u1 = (it->second.x + it->second.w) / rect.w;
  float v0 = 1 - (it->second.y + it->second.h) / rect.h, v1 = 1 - it->second.y / rect.h;
  if (r->flipX) std::tie(u0, u1) = std::pair(1 - u1, 1 - u0);
  if (r->flipY) std::tie(v0, v1) = std::pair(1 - v1, 1 - v0);
  const engine::Rect d = engine::DrawnRect(o);
  box.left = (d.x + u0 * d.w) * 100, box.right = (d.x + u1 * d.w) * 100;
  box.bottom = (d.y + v0 * d.h) * 100, box.top = (d.y + v1 * d.h) * 100;
  return box;
}

// Everything root and the active objects under it draw, as one box named after root. Digits out
// of use, parked far above the screen, draw nothing.
inline LayoutBox DrawnBox(const engine::SceneObject& root, bool children = true) {
  LayoutBox box{root.name()};
  auto walk = [&](auto& self, const engine::SceneObject& o) -> void {
    if (!o.activeSelf() || o.destroyPending()) return;
    if (o.position().y >= Num::kParkedY / 2) return;
    if (LayoutBox own = InkBox(o); !own.empty()) box.Add(own);
    if (children)
      for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
  };
  walk(walk, root);
  return box;
}

// Every two boxes keep gap design pixels apart, but the pairs named in `allowed` (either order).
inline void ExpectApart(const std::vector<LayoutBox>& boxes, float gap,
                        const std::vector<std::pair<std::string, std::string>>& allowed = {}) {
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const LayoutBox &a = boxes[i], &b = boxes[j];
      const bool mayMeet = std::any_of(allowed.begin(), allowed.end(), [&](const auto& p) {
        return (p.first == a.name && p.second == b.name) ||
               (p.first == b.name && p.second == a.name);
      });
      if (!mayMeet) {
        EXPECT_TRUE(Apart(a, b, gap)) << a << " meets " << b;
      }
    }
}

// Every box lies inside `outer`, margin design pixels in from its edges; none is empty.
inline void ExpectInside(const std::vector<LayoutBox>& boxes, const LayoutBox& outer,
                         float margin = 0) {
  for (const LayoutBox& b : boxes) {
    EXPECT_FALSE(b.empty()) << b.name << " draws nothing";
    EXPECT_TRUE(Inside(b, outer, margin)) << b << " leaves " << outer;
  }
}
