#include "content/templates/CursorTemplates.h"

#include "content/art/ArtLibrary.h"
#include "content/art/ArtScale.h"
#include "content/art/Canvas.h"
#include "content/art/Fill.h"
#include "content/art/Shape.h"
#include "content/templates/WindowTemplates.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

constexpr float kSide = 60;  // design pixels: a tile of 56 and a little room

art::TexturePtr CursorFrame() {
  const float side = art::Px(kSide), inset = art::Px(4);
  art::Canvas canvas(static_cast<int>(side), static_cast<int>(side));
  const art::Shape frame =
      art::Shape::RoundRect(inset, inset, side - 2 * inset, side - 2 * inset, art::Px(9));
  // A dark edge round a white and gold band reads on the sky, the tiles and the panels alike.
  art::Stroke(canvas, frame, {0.12f, 0.08f, 0.2f, 0.85f}, art::Px(6.5f));
  art::Stroke(canvas, frame, {1, 1, 1, 1}, art::Px(4));
  art::Stroke(canvas, frame, art::Hex(0xFFC61A), art::Px(2));
  return canvas.ToTexture("KeyCursor");
}

}  // namespace

engine::Template KeyCursor_link() {
  static const art::TexturePtr frame = CursorFrame();
  return engine::Template("KeyCursor", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("KeyCursor", parent);
    engine::SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = frame;
    r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
    r.sortingLayer = kTopLayer;
    r.sortingOrder = 100;
    o->SetActive(false);
    return o;
  });
}

}  // namespace templates
