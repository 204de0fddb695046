/*
 * Builds templates for buttons: a drawn face with a collider, an optional symbol, badge and
 * caption, and a GameButton that carries the click settings. The pictures are made when the
 * template is built, and each instantiation only creates scene objects that share them.
 */
#include "content/templates/ButtonTemplates.h"

#include "content/art/ArtScale.h"
#include "content/templates/FontTemplates.h"
#include "content/templates/LabelSpot.h"
#include "display/GameButton.h"
#include "display/UFont.h"
#include "engine/core/Scene.h"

namespace templates {

namespace {

// Design pixels a label keeps from the symbol before it and from the face's right end.
constexpr float kLabelGap = 8, kLabelEnd = 16;

// Design offsets are in pixels with y down; the scene has y up and 100 pixels to a unit, so (50,
// 20) becomes (0.5, -0.2).
engine::Vec3 DesignOffset(engine::Vec2 offset) { return {offset.x / 100, -offset.y / 100, 0}; }

void SetSprite(engine::SceneObject& o, const art::TexturePtr& texture, const std::string& layer,
               int order) {
  engine::SpriteRenderer& r = o.AddRenderer();
  r.sprite.texture = texture;
  r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
  r.sortingLayer = layer;
  r.sortingOrder = order;
}

}  // namespace

engine::Template ButtonTemplate(const art::ArtSet& art, const ButtonSetup& setup) {
  art::TexturePtr picture =
      setup.round ? art::MakeRoundButton(setup.width, setup.colour, false)
                  : art::MakeButton(setup.width, setup.height, setup.colour, false, setup.radius);
  // A round button takes its width as its diameter and ignores setup.height, for the collider as
  // well.
  float height = setup.round ? setup.width : setup.height;
  art::TexturePtr icon = setup.icon ? art::MakeIcon(*setup.icon, setup.iconSize) : nullptr;
  art::TexturePtr badge = setup.badge ? art::MakeIcon(*setup.badge, setup.badgeSize) : nullptr;
  // Without a caption this stays an empty template, which the tests of label below read as false.
  engine::Template label = setup.caption.empty() ? engine::Template() : LabelTemplate(art);
  // Captured by value, because the template may be instantiated long after the caller's setup is
  // gone.
  return engine::Template(setup.objectName, [=](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create(setup.objectName, parent);
    SetSprite(*o, picture, setup.sortingLayer, setup.sortingOrder);
    o->AddCollider({setup.width / 100, height / 100});
    if (icon) {
      engine::SceneObject* i = scene.Create("Icon", o);
      i->SetLocalPosition(DesignOffset(setup.iconOffset));
      SetSprite(*i, icon, setup.sortingLayer, setup.sortingOrder + 1);
    }
    if (badge) {
      engine::SceneObject* b = scene.Create("Badge", o);
      b->SetLocalPosition(DesignOffset(setup.badgeOffset));
      SetSprite(*b, badge, setup.sortingLayer, setup.sortingOrder + 1);
    }
    if (icon && !label && !setup.round) {
      // The label the page adds later is centred in the face beside the symbol.
      const float left = setup.iconOffset.x + setup.iconSize / 2 + kLabelGap;
      // With width 200, a symbol 40 wide at x -60 gives left -32 and right 84, measured from the
      // face's centre. The spot is then 116 pixels wide and sits at 52 / 200 = 0.26 units, where
      // 200 both halves the sum and turns pixels into units.
      const float right = setup.width / 2 - kLabelEnd;
      engine::SceneObject* spot = scene.Create("LabelSpot", o);
      spot->SetLocalPosition({(left + right) / 200, 0, 0});
      spot->AddComponent<LabelSpot>()->width = right - left;
    }
    if (label) {
      engine::SceneObject* holder = scene.Create("Caption", o);
      holder->SetLocalPosition(DesignOffset(setup.captionOffset));
      if (engine::SceneObject* l = label.Instantiate(holder)) {
        UFont* caption = l->GetComponent<UFont>();
        caption->Scale = setup.captionScale;
        caption->init(setup.captionStyle, setup.caption, setup.sortingLayer,
                      setup.sortingOrder + 1);
      }
    }
    GameButton* button = o->AddComponent<GameButton>();
    button->Anim_type = setup.Anim_type;
    button->onceClick = setup.onceClick;
    button->ButtonWait = setup.ButtonWait;
    button->ButtonWaitTime = setup.ButtonWaitTime;
    button->LookDraging = setup.LookDraging;
    button->PressAlpha = setup.PressAlpha;
    return o;
  });
}

engine::Template ButtonTemplate(const ButtonSetup& setup) {
  return ButtonTemplate(art::Art(), setup);
}

}  // namespace templates
