#include "content/templates/CursorTemplates.h"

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

constexpr float kSide = 60;  // design pixels: a tile of 56 and a little room
constexpr float kBar = 8;    // the frame's thickness

// One side of the frame, kSide long: a dark edge round a white and gold band, which reads on
// the sky, the tiles and the panels alike.
art::TexturePtr DrawCursorBar() {
  const float w = art::Px(kSide + kBar), h = art::Px(kBar);
  art::Canvas canvas(static_cast<int>(w), static_cast<int>(h));
  // Square ends: a side is stretched along its length, which would draw round ends out to points.
  art::Fill(canvas, art::Shape::RoundRect(0, 0, w, h, art::Px(1)), {0.12f, 0.08f, 0.2f, 0.9f});
  art::Fill(canvas, art::Shape::RoundRect(0, art::Px(1.5f), w, h - art::Px(3), art::Px(1)),
            {1, 1, 1, 1});
  art::Fill(canvas, art::Shape::RoundRect(0, art::Px(3), w, h - art::Px(6), art::Px(1)),
            art::Hex(0xFFC61A));
  return canvas.ToTexture("KeyCursorBar");
}

art::TexturePtr CursorBar() {
  return art::PictureBook::Get("key cursor bar", [] { return DrawCursorBar(); });
}

}  // namespace

engine::Template KeyCursor_link() {
  static const art::TexturePtr bar = CursorBar();
  return engine::Template("KeyCursor", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("KeyCursor", parent);
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
      engine::SceneObject* edge = scene.Create(side, o);
      engine::SpriteRenderer& r = edge->AddRenderer();
      r.sprite.texture = bar;
      r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
      r.sortingLayer = kTopLayer;
      r.sortingOrder = 100;
    }
    o->SetActive(false);
    return o;
  });
}

}  // namespace templates
