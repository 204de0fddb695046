#pragma once
#include "display/GameButton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class HammerHost;
class Tile;

// The hammer button: a press that the game screen accepts (a gem paid) shows a hammer that
// follows the finger, with a mark on the tile it would strike; released on a tile it strikes
// there with a burst and removes that tile with a partner, released elsewhere the gem is given
// back.
class HammerScript : public GameButton {
 public:
  // The game screen, a HammerHost; set by it.
  engine::Ref<engine::Component> Game;
  // The hammer that follows the finger; its strike runs on the call "Do".
  engine::Template HammerSelect_link;
  // The hammer now shown.
  engine::Ref<engine::SceneObject> HammerSelectObj;
  // The tile the hammer was released on.
  engine::Ref<Tile> tmpTile;
  // The mark on the tile under the hammer while it is held, and the burst of a strike; made as
  // children of the button.
  engine::Template HammerMark_link;
  engine::Template HammerImpact_link;
  // The mark now shown; hidden off the tiles, gone on release.
  engine::Ref<engine::SceneObject> HammerMarkObj;

  // Press: charges the hammer and shows it under the finger.
  void OnTouchDown(engine::Vec2 world) override;
  // Drag: the hammer follows.
  void OnTouchDrag(engine::Vec2 world) override;
  // Release: strike the tile under the finger, or give the gem back.
  void OnTouchUp(engine::Vec2 world) override;
  // Shows the hammer at a world point, as a child of the button.
  void CreateHammer(engine::Vec2 world);
  // The strike: 0.2 s later the hammer goes and the tile with its partner.
  void DoRemoveHammer();

 private:
  HammerHost* game() const;
  engine::Vec3 At(engine::Vec2 world) const;
  // Puts the mark on the tile under the world point, or hides it when there is none.
  void PlaceMark(engine::Vec2 world);
  void RemoveMark();
};
