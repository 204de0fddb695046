#include "board/HammerScript.h"

#include "board/HammerHost.h"
#include "board/Tile.h"
#include "data/GameConfig.h"

HammerHost* HammerScript::game() const { return dynamic_cast<HammerHost*>(Game.get()); }

engine::Vec3 HammerScript::At(engine::Vec2 world) const {
  return {world.x, world.y, gameObject().position().z};
}

void HammerScript::OnTouchDown(engine::Vec2 world) {
  GameButton::OnTouchDown(world);
  HammerHost* g = game();
  // A hammer still on screen is struck or put back first; no second one is paid for.
  if (!g || HammerSelectObj) return;
  if (!g->CanyDrag("Humber")) return;
  CreateHammer(world);
  g->HammerInHand(true);
}

void HammerScript::CreateHammer(engine::Vec2 world) {
  HammerSelectObj = HammerSelect_link.Instantiate(&gameObject(), At(world));
}

void HammerScript::OnTouchDrag(engine::Vec2 world) {
  GameButton::OnTouchDrag(world);
  HammerHost* g = game();
  if (!g || !g->HammerInHand()) return;
  if (!HammerSelectObj) CreateHammer(world);
  if (engine::SceneObject* h = HammerSelectObj.get()) h->SetPosition(At(world));
}

void HammerScript::OnTouchUp(engine::Vec2 world) {
  GameButton::OnTouchUp(world);
  HammerHost* g = game();
  if (!g || !g->HammerInHand() || !HammerSelectObj) return;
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
  g->HammerInHand(false);
}

void HammerScript::DoRemoveHammer() {
  StartRoutine("DoRemoveHammer", 0.2, [this] {
    engine::SceneObject* h = HammerSelectObj.get();
    if (!h) return;
    h->Destroy();
    HammerSelectObj.reset();
    if (Tile* t = tmpTile.get()) {
      tmpTile.reset();
      if (HammerHost* g = game()) g->HumerToTile(*t);
    }
  });
}
