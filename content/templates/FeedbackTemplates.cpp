/*
 * Builds the two pictures that answer a hammer: the mark on its target and the burst where it
 * lands. Both come from PictureTemplate, whose impact flag adds the animation and the hidden
 * start.
 */
#include "content/templates/FeedbackTemplates.h"

#include "content/anim/HammerImpact.h"
#include "content/art/ArtLibrary.h"
#include "content/art/DrawFeedback.h"
#include "content/templates/EffectTemplates.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

// Over the tiles and the star ring, under the hammer (40) and the flying scores.
constexpr int kHammerMarkOrder = 12;
// One above the hammer picture (40) in the same layer, so the burst covers the hammer's head.
constexpr int kHammerImpactOrder = 41;
constexpr float kHammerImpactDesign = 84;

// The lambda keeps name as a bare pointer, so pass a string literal or other text that outlives
// the template. The texture is held by the template and shared by its instances.
engine::Template PictureTemplate(const char* name, const art::TexturePtr& texture, int order,
                                 bool impact) {
  return engine::Template(
      name, [name, texture, order, impact](engine::Scene& scene, engine::SceneObject* parent) {
        engine::SceneObject* o = scene.Create(name, parent);
        engine::SpriteRenderer& r = o->AddRenderer();
        r.sprite = art::ArtFrame(texture);
        r.sortingLayer = kEffectLayer;
        r.sortingOrder = order;
        if (impact) {
          // Hidden until the head lands.
          r.enabled = false;
          o->AddComponent<anim::HammerImpact>();
        }
        return o;
      });
}

}  // namespace

engine::Template HammerMark_link() {
  return PictureTemplate("HammerMark", art::MakeHammerMark(), kHammerMarkOrder, false);
}

engine::Template HammerImpact_link() {
  return PictureTemplate("HammerImpact", art::MakeHammerImpact(kHammerImpactDesign),
                         kHammerImpactOrder, true);
}

}  // namespace templates
