/*
 * Turns taps into selections, links and penalties. selectTile keeps the first tile in selectA and
 * hands a second one of the same type to checkAB, which empties the cells, scores and draws the
 * link. can_select stays false from a successful link until doLightTimerEnd, so no tap is taken
 * meanwhile. The end of the level also waits for that call, although endCount has dropped already.
 */
#include "board/LevelData.h"
#include "board/PlayLoop.h"
#include "board/PlayScreen.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "engine/core/Clock.h"

namespace {

// A first tile that a hammer or bomb took away counts as none.
bool Gone(const engine::Ref<Tile>& t) { return !t || t->removed; }

}  // namespace

void PlayLoop::selectTile(Tile& target_mc) {
  clearHint();
  if (!_isGame || !can_select || isPause || _hammer_in_hand) return;
  screen.PlaySound(GameConfig::ClickClip, 0.5f);
  can_select = false;
  if (Gone(selectA)) {
    selectA = &target_mc;
    target_mc.Selected(true);
    can_select = true;
    return;
  }
  if (selectA.Is(&target_mc)) {
    screen.PlaySound(GameConfig::CancelClip, 0.5f);
    // Tapping the first tile again costs time like a wrong pair, but the tile stays selected.
    can_select = true;
    linkErrorHandle(target_mc.gameObject().position());
    screen.ShowWrongPair(target_mc, nullptr);
    return;
  }
  selectB = &target_mc;
  if (selectA->Type == target_mc.Type && checkAB(*selectA, target_mc)) return;
  screen.PlaySound(GameConfig::CancelClip, 0.5f);
  can_select = true;
  // After a failed pair the tapped tile becomes the new first tile, so the next tap is matched
  // against it.
  Tile* first = selectA.get();
  first->Selected(false);
  selectA = &target_mc;
  target_mc.Selected(true);
  selectB.reset();
  linkErrorHandle(target_mc.gameObject().position());
  screen.ShowWrongPair(target_mc, first);
}

void PlayLoop::linkErrorHandle(engine::Vec3) { screen.SubTime(LevelData::errorTime); }

bool PlayLoop::checkAB(Tile& ary_tile1, Tile& ary_tile2) {
  Tile& A = ary_tile1;
  Tile& B = ary_tile2;
  std::optional<LinkPath> path = isLinkable(A.xIndex, A.yIndex, B.xIndex, B.yIndex);
  if (!path) return false;
  board->mapData[A.xIndex + A.yIndex * xLen] = -1;
  board->mapData[B.xIndex + B.yIndex * xLen] = -1;
  // The two tiles' own cells close the path at both ends, so the drawn line runs from tile to
  // tile.
  path->push_front({A.xIndex, A.yIndex});
  path->push_back({B.xIndex, B.yIndex});

  const double now = engine::Clock::Now();
  // A combo goes on only if less than combtimer has passed since the last link; a gap of exactly
  // combtimer starts again at 1. A timer of 0 means no earlier link.
  if (timer == 0 || now - timer >= combtimer - engine::kTimeEpsilon)
    combConut = 1;
  else
    ++combConut;
  timer = now;

  A.Selected(false);
  B.Selected(false);
  endCount -= 2;
  screen.PlaySound(GameConfig::LightClip, 1.0f);
  const int each = combConut * GameConfig::baseAddScore;
  const engine::Vec3 pa = A.gameObject().position();
  const engine::Vec3 pb = B.gameObject().position();
  // Only the first of the two calls passes true, so the time bonus is added once per pair. The
  // third link of a combo adds 2 * addTime, the first none.
  flyScore(each, pa.x, pa.y, true);
  flyScore(each, pb.x, pb.y, false);
  drawLink(&A, &B, *path);
  if (combConut >= 2) screen.ShowComboTip(pa.x, pa.y, combConut);
  A.Bomb(GameConfig::LightTime);
  B.Bomb(GameConfig::LightTime);
  selectA.reset();
  selectB.reset();
  clearHint();
  // Stops taps and power-ups while the last link is still shown; SaveLevel follows from
  // doLightTimerEnd.
  if (endCount == 0)
    _isGame = false;
  else
    setHitTile(0);
  screen.BoardChanged();
  return true;
}

void PlayLoop::flyScore(int Tmp, float pos_x, float pos_y, bool add) {
  if (add && combConut >= 2 && curLevel) screen.AddTime(curLevel->addTime * (combConut - 1));
  screen.ShowFlyScore(Tmp, pos_x, pos_y);
}

void PlayLoop::clearHint() {
  // selectTile calls this on each tap, so without this test the player's own first tile would lose
  // its mark.
  if (!_isHint) return;
  for (Tile* t : Tiles())
    if (t->Selected()) t->Selected(false);
  _isHint = false;
}

void PlayLoop::EndIfDone() {
  if (endCount == 0) {
    can_select = false;
    _isGame = false;
    screen.SaveLevel();
  } else if (isGameEnd) {
    screen.ShowGameOverHandle();
  }
}

void PlayLoop::doLightTimerEnd() {
  // Must come before EndIfDone, which sets can_select back to false when the board is empty.
  can_select = true;
  if (engine::SceneObject* line = _linkSprite.get()) {
    line->Destroy();
    _linkSprite.reset();
    EndIfDone();
  }
  screen.PlaySound(6, 1.0f);
}
