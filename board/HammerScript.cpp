/*
 * Turns a press on the button into a paid hammer that can be dragged, and settles it on release.
 * The host charges first, then its in-hand flag lets drag and release act. Release over a tile
 * strikes and hands that tile to the host 0.2 s later; release elsewhere refunds. HammerSelectObj
 * stays set until the strike ends, which blocks a second charge meanwhile.
 */
#include "board/HammerScript.h"

#include "board/HammerHost.h"
#include "board/PlayHolder.h"
#include "board/PlayLoop.h"
#include "board/Tile.h"
#include "data/GameConfig.h"

// A screen that holds a play loop is tried first, then one that is itself a host. An empty handle
// fails both casts and gives null, so callers must check.
HammerHost* HammerScript::game() const {
  engine::Component* screen = Game.get();
  if (auto* holder = dynamic_cast<PlayHolder*>(screen)) return &holder->Play();
  return dynamic_cast<HammerHost*>(screen);
}

engine::Vec3 HammerScript::At(engine::Vec2 world) const {
  return {world.x, world.y, gameObject().position().z};
}

void HammerScript::OnTouchDown(engine::Vec2 world) {
  GameButton::OnTouchDown(world);
  HammerHost* g = game();
  // A hammer still on screen is struck or put back first; no second one is paid for.
  if (!g || HammerSelectObj) return;
  // Charging comes before anything is created, so a refusal leaves nothing to undo.
  if (!g->CanyDrag("Humber")) return;
  CreateHammer(world);
  g->HammerInHand(true);
  PlaceMark(world);
}

void HammerScript::CreateHammer(engine::Vec2 world) {
  HammerSelectObj = HammerSelect_link.Instantiate(&gameObject(), At(world));
}

void HammerScript::OnTouchDrag(engine::Vec2 world) {
  GameButton::OnTouchDrag(world);
  HammerHost* g = game();
  if (!g || !g->HammerInHand()) return;
  // The flag can outlast the hammer object; a new one is made without a second charge.
  if (!HammerSelectObj) CreateHammer(world);
  if (engine::SceneObject* h = HammerSelectObj.get()) h->SetPosition(At(world));
  PlaceMark(world);
}

void HammerScript::PlaceMark(engine::Vec2 world) {
  HammerHost* g = game();
  Tile* tile = g ? g->GetTileByPostion(At(world)) : nullptr;
  if (!tile) {
    if (engine::SceneObject* m = HammerMarkObj.get()) m->SetActive(false);
    return;
  }
  const engine::Vec3 p = tile->gameObject().position();
  if (!HammerMarkObj) HammerMarkObj = HammerMark_link.Instantiate(&gameObject());
  // Moved before it is shown, so a hidden mark never reappears on its old tile.
  if (engine::SceneObject* m = HammerMarkObj.get()) {
    m->SetPosition({p.x, p.y, gameObject().position().z});
    m->SetActive(true);
  }
}

void HammerScript::RemoveMark() {
  if (engine::SceneObject* m = HammerMarkObj.get()) m->Destroy();
  HammerMarkObj.reset();
}

void HammerScript::OnTouchUp(engine::Vec2 world) {
  GameButton::OnTouchUp(world);
  RemoveMark();
  HammerHost* g = game();
  if (!g || !g->HammerInHand() || !HammerSelectObj) return;
  Tile* tile = g->GetTileByPostion(At(world));
  // Kept as a handle because the tile may go during the strike's delay.
  tmpTile = tile;
  if (tile) {
    g->PlaySound(GameConfig::HumerClip, 1.0f);
    // The head comes down on the middle of the marked tile, where the burst shows.
    const engine::Vec3 p = tile->gameObject().position();
    const engine::Vec2 centre{p.x, p.y};
    HammerSelectObj->SetPosition(At(centre));
    HammerImpact_link.Instantiate(&gameObject(), At(centre));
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
    // With the hammer already gone, no tile is removed either.
    if (!h) return;
    h->Destroy();
    HammerSelectObj.reset();
    if (Tile* t = tmpTile.get()) {
      tmpTile.reset();
      if (HammerHost* g = game()) g->HumerToTile(*t);
    }
  });
}
