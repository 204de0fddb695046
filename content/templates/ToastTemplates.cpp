/*
 * Makes the toast object and the pictures it shows. The glyphs and the pill are drawn on the first
 * request and kept for the life of the process, so ToastPictures can have them ready before
 * MakeToast needs them.
 */
#include "content/templates/ToastTemplates.h"

#include "content/anim/ToastView.h"
#include "content/art/ArtLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace templates {

art::PanelStyle TipPillStyle(float radius) {
  art::PanelStyle style;
  // Opaque, so the overlapping pieces of a stretched pill show no darker band.
  style.top = art::Hex(0x35406E);
  style.bottom = art::Hex(0x1D2447);
  style.border = art::Hex(0xE8ECF8);
  style.radius = radius;
  style.borderWidth = 2.5f;
  return style;
}

namespace {

struct Pictures {
  std::vector<art::Glyph> letters;
  art::TexturePtr pill;
};

// The static local is built on the first call; later toasts share the same textures.
const Pictures& Get() {
  using anim::ToastView;
  static const Pictures pictures{art::MakeToastGlyphs(),
                                 art::MakePill(ToastView::kPillWidth, ToastView::kHeight,
                                               TipPillStyle(ToastView::kPillRadius))};
  return pictures;
}

}  // namespace

engine::SceneObject* MakeToast(engine::Scene& scene) {
  engine::SceneObject* o = scene.Create("Toast");
  anim::ToastView* view = o->AddComponent<anim::ToastView>();
  view->letters = Get().letters;
  view->pill = Get().pill;
  view->sortingLayer = kToastLayer;
  return o;
}

void ToastPictures() { Get(); }

}  // namespace templates
