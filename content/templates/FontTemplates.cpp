/*
 * Turns the art set's glyph pictures into templates and builds UFont labels from them. Each style
 * gives two parallel lists, glyph templates and advance widths, read from the same glyph set so
 * that one index fits both. A label template carries the lists of both styles; CreateLabel
 * instantiates the shared one, then scales and starts it.
 */
#include "content/templates/FontTemplates.h"

#include "content/art/ArtScale.h"
#include "content/templates/LabelSpot.h"
#include "display/UFont.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

const std::vector<art::Glyph>& GlyphSet(const art::ArtSet& art, int style) {
  return style == 0 ? art.fonts : art.fonts1;
}

}  // namespace

engine::Template GlyphTemplate(const art::ArtSet& art, int style, int index) {
  const std::vector<art::Glyph>& set = GlyphSet(art, style);
  // An index outside the set yields an empty template. The bound is the set's size, so the set
  // must not hold more glyphs than Font_String has characters, or the name below would read past
  // its end.
  if (index < 0 || index >= static_cast<int>(set.size())) return {};
  art::TexturePtr texture = set[index].texture;
  const std::string name = std::string(style == 0 ? "Font_" : "Font1_") + UFont::Font_String[index];
  return engine::Template(name, [texture, name](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(name, parent);
    engine::SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = texture;
    r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
    return o;
  });
}

std::vector<engine::Template> GlyphTemplates(const art::ArtSet& art, int style) {
  std::vector<engine::Template> out;
  for (int g = 0; g < static_cast<int>(GlyphSet(art, style).size()); ++g)
    out.push_back(GlyphTemplate(art, style, g));
  return out;
}

std::vector<float> GlyphSizes(const art::ArtSet& art, int style) {
  std::vector<float> out;
  for (const art::Glyph& g : GlyphSet(art, style)) out.push_back(g.advance);
  return out;
}

engine::Template LabelTemplate(const art::ArtSet& art) {
  return LabelTemplate(GlyphTemplates(art, 0), GlyphSizes(art, 0), GlyphTemplates(art, 1),
                       GlyphSizes(art, 1));
}

engine::Template LabelTemplate(const std::vector<engine::Template>& fonts,
                               const std::vector<float>& sizes,
                               const std::vector<engine::Template>& fonts1,
                               const std::vector<float>& sizes1) {
  return engine::Template("Label", [=](engine::Scene& scene, engine::SceneObject* parent) {
    // A holder that keeps a spot for its label (a button beside its symbol, a table's column)
    // has the label stand there.
    if (engine::SceneObject* spot = parent ? parent->Find("LabelSpot") : nullptr) parent = spot;
    engine::SceneObject* o = scene.Create("Label", parent);
    UFont* label = o->AddComponent<UFont>();
    // The component may sit on the spot found above or on the holder itself; without one, UFont
    // keeps its own defaults.
    if (const LabelSpot* spot = parent ? parent->GetComponent<LabelSpot>() : nullptr) {
      // A hundred units of spot width make one of MaxWidth: 180 gives 1.8.
      label->MaxWidth = spot->width / 100;
      label->LeftEdge = spot->leftEdge;
    }
    label->Fonts = fonts;
    label->Sizes = sizes;
    label->Fonts1 = fonts1;
    label->Sizes1 = sizes1;
    return o;
  });
}

engine::Template LabelTemplate() {
  // Built on the first call and kept, so later labels don't rebuild the glyph lists.
  static const engine::Template label = LabelTemplate(art::Art());
  return label;
}

UFont* CreateLabel(engine::SceneObject* parent, const std::string& text, int style, float scale,
                   const std::string& sortName, int sortId) {
  engine::SceneObject* o = LabelTemplate().Instantiate(parent);
  UFont* label = o ? o->GetComponent<UFont>() : nullptr;
  if (!label) return nullptr;
  // Scale has to be set before init, which lays the text out at once.
  label->Scale = scale;
  label->init(style, text, sortName, sortId);
  return label;
}

}  // namespace templates
