/*
 * Turns the glyph sets of the art into templates for single digits and for the Num object that
 * holds them. DigitSet finds a set by name; DigitTemplate wraps one of its glyphs, DigitTemplates
 * collects them all, and NumTemplate gives both lists to each Num it creates.
 */
#include "content/templates/DigitTemplates.h"

#include <algorithm>

#include "content/art/ArtScale.h"
#include "display/Num.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

// The pointer leads into art and is good only while that lives; an unknown name gives null, which
// the callers check.
const std::vector<art::Glyph>* DigitSet(const art::ArtSet& art, const std::string& name) {
  if (name == "ScoreNum") return &art.scoreNum;
  if (name == "GemNum") return &art.gemNum;
  if (name == "PopNum") return &art.popNum;
  return nullptr;
}

}  // namespace

engine::Template DigitTemplate(const art::ArtSet& art, const std::string& name, int digit,
                               const std::string& pictures) {
  const std::vector<art::Glyph>* set = DigitSet(art, pictures.empty() ? name : pictures);
  // An unknown set or a digit outside it gives an empty template, not an error.
  if (!set || digit < 0 || digit >= static_cast<int>(set->size())) return {};
  art::TexturePtr texture = (*set)[digit].texture;
  // The name follows the style even when the pictures come from elsewhere: ScoreNum, 7 and PopNum
  // give an object ScoreNum_7 with a popNum texture.
  const std::string objectName = name + "_" + std::to_string(digit);
  return engine::Template(objectName,
                          [texture, objectName](engine::Scene& scene, engine::SceneObject* parent) {
                            engine::SceneObject* o = scene.Create(objectName, parent);
                            engine::SpriteRenderer& r = o->AddRenderer();
                            r.sprite.texture = texture;
                            r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
                            return o;
                          });
}

std::vector<engine::Template> DigitTemplates(const art::ArtSet& art, const std::string& name,
                                             const std::string& pictures) {
  std::vector<engine::Template> out;
  if (const std::vector<art::Glyph>* set = DigitSet(art, pictures.empty() ? name : pictures))
    for (int d = 0; d < static_cast<int>(set->size()); ++d)
      out.push_back(DigitTemplate(art, name, d, pictures));
  return out;
}

float DigitAdvance(const art::ArtSet& art, const std::string& name) {
  // Stays 0 for an unknown set; otherwise advances of 0.25 and 0.3 give 0.3, room enough for
  // either digit.
  float widest = 0;
  if (const std::vector<art::Glyph>* set = DigitSet(art, name))
    for (const art::Glyph& g : *set) widest = std::max(widest, g.advance);
  return widest;
}

engine::Template NumTemplate(const art::ArtSet& art, const std::string& scorePictures) {
  // Only the score digits take the other pictures; the gem digits keep their own.
  std::vector<engine::Template> score = DigitTemplates(art, "ScoreNum", scorePictures);
  std::vector<engine::Template> gem = DigitTemplates(art, "GemNum");
  return engine::Template("Num", [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("Num", parent);
    Num* num = o->AddComponent<Num>();
    num->ScoreNum = score;
    num->GemNum = gem;
    return o;
  });
}

engine::Template NumTemplate() {
  // Built at the first call and kept, so later calls do not go through the glyph sets again.
  static const engine::Template num = NumTemplate(art::Art());
  return num;
}

}  // namespace templates
