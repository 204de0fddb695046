#include "content/templates/CursorTemplates.h"

#include <cmath>
#include <vector>

#include "content/anim/FocusGlow.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/Fill.h"
#include "content/art/PictureBook.h"
#include "content/art/Shape.h"
#include "content/templates/WindowTemplates.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

using anim::FocusGlow;

// The glow across its width, d design pixels from its centre line: a white core in a gold band
// with a dark rim (so it reads on the cream panels and tiles too), in a soft gold haze.
art::Rgba Glow(float d, float* alpha) {
  const float a = std::abs(d);
  if (a <= 1.0f) return *alpha = 1, art::Rgba{1, 1, 1, 1};
  if (a <= 2.2f) return *alpha = 1, art::Hex(0xFFC61A);
  if (a <= 3.0f) return *alpha = 0.75f, art::Hex(0x3A2000);
  if (a <= 8.0f) {
    const float t = 1 - (a - 3.0f) / 5.0f;
    return *alpha = 0.8f * t, art::Hex(0xFFD84A);
  }
  return *alpha = 0, art::Rgba{};
}

constexpr float kHalf = 8;  // half the glow's width, design pixels

// One straight side, FocusGlow::kSide + kBar long; the keyboard play stretches it along x.
art::TexturePtr DrawGlowBar() {
  const int w = static_cast<int>(art::Px(FocusGlow::kSide + FocusGlow::kBar));
  const int h = static_cast<int>(art::Px(2 * kHalf));
  art::Canvas canvas(w, h);
  for (int y = 0; y < h; ++y) {
    float alpha = 0;
    const art::Rgba c = Glow((y + 0.5f) / art::Px(1) - kHalf, &alpha);
    if (alpha > 0)
      for (int x = 0; x < w; ++x) canvas.Blend(x, y, c, alpha);
  }
  return canvas.ToTexture("KeyCursorGlow");
}

// A quarter of the glow's round, radius r design pixels, its centre at the picture's bottom-left.
art::TexturePtr DrawGlowCorner(float r) {
  const int n = static_cast<int>(std::ceil(art::Px(r + kHalf)));
  art::Canvas canvas(n, n);
  constexpr int kSamples = 3;
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      float sum = 0;
      art::Rgba colour{};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (px + (sx + 0.5f) / kSamples) / art::Px(1);
          const float y = (n - py - (sy + 0.5f) / kSamples) / art::Px(1);
          float alpha = 0;
          const art::Rgba c = Glow(std::hypot(x, y) - r, &alpha);
          if (alpha > 0 && (alpha > sum || sum == 0)) colour = c;
          sum += alpha;
        }
      if (sum > 0) canvas.Blend(px, py, colour, sum / (kSamples * kSamples));
    }
  return canvas.ToTexture("KeyCursorCorner");
}

art::TexturePtr GlowBar() {
  return art::PictureBook::Get("key cursor glow", [] { return DrawGlowBar(); });
}

art::TexturePtr GlowCorner(float r) {
  return art::PictureBook::Get(art::Key("key cursor corner", r), [r] { return DrawGlowCorner(r); });
}

void Glowing(engine::SceneObject& o, const art::TexturePtr& t, engine::Vec2 pivot) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite.texture = t;
  r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
  r.sprite.pivot = pivot;
  r.sortingLayer = kTopLayer;
  r.sortingOrder = 100;
}

}  // namespace

engine::Template KeyCursor_link() {
  static const art::TexturePtr bar = GlowBar();
  static const std::vector<art::TexturePtr> corners = [] {
    std::vector<art::TexturePtr> out;
    for (float r : FocusGlow::kRadii) out.push_back(GlowCorner(r));
    return out;
  }();
  return engine::Template("KeyCursor", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("KeyCursor", parent);
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
      Glowing(*scene.Create(side, o), bar, {0.5f, 0.5f});
    for (const art::TexturePtr& corner : corners) {
      engine::SceneObject* size = scene.Create("Corners", o);
      for (const char* name : {"TopRight", "TopLeft", "BottomLeft", "BottomRight"})
        Glowing(*scene.Create(name, size), corner, {0, 0});
      size->SetActive(false);
    }
    o->AddComponent<FocusGlow>();
    o->SetActive(false);
    return o;
  });
}

}  // namespace templates
