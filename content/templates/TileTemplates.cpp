/*
 * Builds the templates that board tiles are made from. Textures are picked when a template is
 * built and copied into its factory, so each instantiation only assembles objects: a face with its
 * collider, child looks that start switched off, and a Tile component that is handed those looks
 * and the picture templates. The sorting orders differ for each part, so drawing does not depend
 * on the order in which the children are made.
 */
#include "content/templates/TileTemplates.h"

#include <string>

#include "board/Tile.h"
#include "content/anim/KeepClear.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawFeedback.h"
#include "data/GameConfig.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

void AddSprite(engine::SceneObject& o, const art::TexturePtr& texture, int order) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite.texture = texture;
  r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
  r.sortingLayer = kTileLayer;
  r.sortingOrder = order;
}

}  // namespace

engine::Template TilePictureTemplate(const art::ArtSet& art, int pictureType) {
  // The texture is looked up now and not at instantiation, so the finished template no longer
  // needs the ArtSet. The picture type must be an index of tilePictures.
  art::TexturePtr picture = art.tilePictures.at(pictureType);
  const std::string name = "TilePicture_" + std::to_string(pictureType);
  return engine::Template(name, [picture, name](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(name, parent);
    AddSprite(*o, picture, kTilePictureOrder);
    return o;
  });
}

std::vector<engine::Template> TilePictureTemplates(const art::ArtSet& art) {
  std::vector<engine::Template> out;
  for (int k = 0; k < static_cast<int>(art.tilePictures.size()); ++k)
    out.push_back(TilePictureTemplate(art, k));
  return out;
}

engine::Template TileTemplate(const art::ArtSet& art) {
  art::TexturePtr face = art.tileFace, selected = art.tileFaceSelected;
  art::TexturePtr hint = art::MakeHintTileLook(), wrong = art::MakeWrongTileFlash();
  std::vector<engine::Template> pictures = TilePictureTemplates(art);
  return engine::Template("Tile_link", [face, selected, hint, wrong, pictures](
                                           engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("Tile", parent);
    AddSprite(*o, face, kTileFaceOrder);
    // Sizes are divided by 100 to turn design pixels into world units: a 56 pixel cell gives a
    // collider 0.56 wide.
    o->AddCollider({GameConfig::tileWidth / 100.0f, GameConfig::tileHeigh / 100.0f});
    // A passing notice may rest on the lower half of a tile: in play it finds its place on the
    // last row's lower edge, clear of the top bar and the power-up buttons.
    o->AddComponent<anim::MayCoverBelow>()->share = 0.5f;
    engine::SceneObject* look = nullptr;
    // The highlighted face is optional art: without its texture no child is made and SelectedLook
    // stays null.
    if (selected) {
      look = scene.Create("SelectedFace", o);
      AddSprite(*look, selected, kTileSelectedOrder);
      look->SetActive(false);
    }
    // Captures by reference are enough here, as the lambda runs only while this factory call is
    // under way.
    auto hidden = [&](const char* name, const art::TexturePtr& texture, int order) {
      engine::SceneObject* child = scene.Create(name, o);
      AddSprite(*child, texture, order);
      child->SetActive(false);
      return child;
    };
    Tile* tile = o->AddComponent<Tile>();
    tile->bgs = pictures;
    tile->SelectedLook = look;
    tile->HintLook = hidden("HintLook", hint, kTileHintOrder);
    tile->WrongLook = hidden("WrongLook", wrong, kTileWrongOrder);
    return o;
  });
}

engine::Template TileTemplate() { return TileTemplate(art::Art()); }

}  // namespace templates
