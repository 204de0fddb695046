/*
 * Builds the templates a link line is made from: an empty sprite object to hold the pieces, and
 * one template per piece texture in the art set. Textures are gathered when TileSkin_link runs;
 * the lambdas it stores only create objects from them later, so one template can be instantiated
 * again and again without repeating that work.
 */
#include "content/templates/LinkLineTemplates.h"

#include <string>

#include "content/anim/LinkGlow.h"
#include "content/art/DrawLink.h"
#include "content/templates/ClearArea.h"
#include "content/templates/EffectTemplates.h"
#include "display/Sprite.h"
#include "engine/core/Scene.h"

namespace templates {

engine::Template Empty_Sprite_link() {
  return engine::Template("Empty_Sprite_link",
                          [](engine::Scene& scene, engine::SceneObject* parent) {
                            engine::SceneObject* o = scene.Create("Empty_Sprite", parent);
                            o->AddComponent<Sprite>();
                            return o;
                          });
}

std::vector<engine::Template> TileSkin_link(const art::ArtSet& art) {
  std::vector<engine::Template> out;
  for (size_t k = 0; k < art.linkPieces.size(); ++k) {
    art::TexturePtr texture = art.linkPieces[k];
    // Kinds count from 1 and the vector from 0, so entry 0 asks for flare kind 1 and is named
    // LinkPiece1.
    art::TexturePtr flare = art::MakeLinkFlare(static_cast<int>(k + 1));
    const std::string name = "LinkPiece" + std::to_string(k + 1);
    // The lambda holds copies of both textures and the name, so the template stays usable after
    // this loop and art are gone.
    out.emplace_back(name,
                     [texture, flare, name](engine::Scene& scene, engine::SceneObject* parent) {
                       engine::SceneObject* o = scene.Create(name, parent);
                       engine::SpriteRenderer& r = o->AddRenderer();
                       r.sprite = art::ArtFrame(texture);
                       r.sortingLayer = kEffectLayer;
                       r.sortingOrder = kLinkOrder;
                       // Both start unseen: the glow brings them up from the first frame they are
                       // drawn in.
                       r.color.a = 0;
                       // As a child the flare moves with its piece; order 41 against 40 puts it on
                       // top.
                       engine::SceneObject* hot = scene.Create("Flare", o);
                       engine::SpriteRenderer& h = hot->AddRenderer();
                       h.sprite = art::ArtFrame(flare);
                       h.sortingLayer = kEffectLayer;
                       h.sortingOrder = kLinkOrder + 1;
                       h.color.a = 0;
                       o->AddComponent<Sprite>();
                       o->AddComponent<anim::LinkGlow>()->ClearArea = BoardClearArea;
                       return o;
                     });
  }
  return out;
}

std::vector<engine::Template> TileSkin_link() { return TileSkin_link(art::Art()); }

}  // namespace templates
