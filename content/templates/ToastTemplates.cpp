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

engine::Template Toast_link() {
  using anim::ToastView;
  static const engine::Template toast = [] {
    const std::vector<art::Glyph> letters = art::MakeToastGlyphs();
    const art::TexturePtr pill = art::MakePill(ToastView::kPillWidth, ToastView::kHeight,
                                               TipPillStyle(ToastView::kPillRadius));
    return engine::Template("Toast", [=](engine::Scene& s, engine::SceneObject* parent) {
      engine::SceneObject* o = s.Create("Toast", parent);
      ToastView* view = o->AddComponent<ToastView>();
      view->letters = letters;
      view->pill = pill;
      view->sortingLayer = kToastLayer;
      return o;
    });
  }();
  return toast;
}

}  // namespace templates
