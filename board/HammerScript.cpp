#include "board/HammerScript.h"

#include "board/Tile.h"
#include "data/GameConfig.h"
#include "game_screen/MainPage.h"

MainPage* HammerScript::game() const { return dynamic_cast<MainPage*>(Game.get()); }

engine::Vec3 HammerScript::At(engine::Vec2 world) const {
  return {world.x, world.y, gameObject().position().z};
}

void HammerScript::OnTouchDown(engine::Vec2 world) {
  GameButton::OnTouchDown(world);
  MainPage* g = game();
  // A hammer still on screen is struck or put back first; no second one is paid for.
  if (!g || HammerSelectObj) return;
  if (!g->CanyDrag("Humber")) return;
  CreateHammer(world);
  g->_hammer_in_hand = true;
}

void HammerScript::CreateHammer(engine::Vec2 world) {
  HammerSelectObj = HammerSelect_link.Instantiate(&gameObject(), At(world));
}

void HammerScript::OnTouchDrag(engine::Vec2 world) {
  GameButton::OnTouchDrag(world);
  MainPage* g = game();
  if (!g || !g->_hammer_in_hand) return;
  if (!HammerSelectObj) CreateHammer(world);
  if (engine::SceneObject* h = HammerSelectObj.get()) h->SetPosition(At(world));
}

void HammerScript::OnTouchUp(engine::Vec2 world) {
  GameButton::OnTouchUp(world);
  MainPage* g = game();
  if (!g || !g->_hammer_in_hand || !HammerSelectObj) return;
  Tile* tile = g->GetTileByPostion(At(world));
  tmpTile = tile;
  if (tile) {
    g->PlaySound(GameConfig::HumerClip, 1.0f);
    HammerSelectObj->Call("Do");
    DoRemoveHammer();
    return;
  }
  g->ResumeGemsNum("Humber");
  HammerSelectObj->Destroy();
  HammerSelectObj.reset();
  g->_hammer_in_hand = false;
}

void HammerScript::DoRemoveHammer() {
  StartRoutine("DoRemoveHammer", 0.2, [this] {
    engine::SceneObject* h = HammerSelectObj.get();
    if (!h) return;
    h->Destroy();
    HammerSelectObj.reset();
    if (Tile* t = tmpTile.get()) {
      tmpTile.reset();
      if (MainPage* g = game()) g->HumerToTile(*t);
    }
  });
}
