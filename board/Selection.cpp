#include "board/LevelData.h"
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "display/GameScoreScript.h"
#include "effects/EffectTip.h"
#include "effects/FlyScore_style.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"

namespace {

// A first tile that a hammer or bomb took away counts as none.
bool Gone(const engine::Ref<Tile>& t) { return !t || t->removed; }

}  // namespace

void MainPage::selectTile(Tile& target_mc) {
  clearHint();
  if (!_isGame || !can_select || isPause || _hammer_in_hand) return;
  PlaySound(GameConfig::ClickClip, 0.5f);
  can_select = false;
  if (Gone(selectA)) {
    selectA = &target_mc;
    target_mc.Selected(true);
    can_select = true;
    return;
  }
  if (selectA.Is(&target_mc)) {
    PlaySound(GameConfig::CancelClip, 0.5f);
    can_select = true;
    linkErrorHandle(target_mc.gameObject().position());
    return;
  }
  selectB = &target_mc;
  if (selectA->Type == target_mc.Type && checkAB(*selectA, target_mc)) return;
  PlaySound(GameConfig::CancelClip, 0.5f);
  can_select = true;
  selectA->Selected(false);
  selectA = &target_mc;
  target_mc.Selected(true);
  selectB.reset();
  linkErrorHandle(target_mc.gameObject().position());
}

void MainPage::linkErrorHandle(engine::Vec3) {
  if (GameTimer* t = gameTimer.get()) t->subTime(LevelData::errorTime);
}

bool MainPage::checkAB(Tile& ary_tile1, Tile& ary_tile2) {
  Tile& A = ary_tile1;
  Tile& B = ary_tile2;
  std::optional<LinkPath> path = isLinkable(A.xIndex, A.yIndex, B.xIndex, B.yIndex);
  if (!path) return false;
  board->mapData[A.xIndex + A.yIndex * xLen] = -1;
  board->mapData[B.xIndex + B.yIndex * xLen] = -1;
  path->push_front({A.xIndex, A.yIndex});
  path->push_back({B.xIndex, B.yIndex});

  const double now = engine::Clock::Now();
  if (timer == 0 || now - timer >= combtimer - engine::kTimeEpsilon)
    combConut = 1;
  else
    ++combConut;
  timer = now;

  A.Selected(false);
  B.Selected(false);
  endCount -= 2;
  PlaySound(GameConfig::LightClip, 1.0f);
  const int each = combConut * GameConfig::baseAddScore;
  const engine::Vec3 pa = A.gameObject().position();
  const engine::Vec3 pb = B.gameObject().position();
  flyScore(each, pa.x, pa.y, true);
  flyScore(each, pb.x, pb.y, false);
  drawLink(&A, &B, *path);
  if (combConut >= 2) ShowComboTip(pa.x, pa.y, combConut);
  A.Bomb(GameConfig::LightTime);
  B.Bomb(GameConfig::LightTime);
  selectA.reset();
  selectB.reset();
  clearHint();
  if (endCount == 0)
    _isGame = false;
  else
    setHitTile(0);
  return true;
}

void MainPage::flyScore(int Tmp, float pos_x, float pos_y, bool add) {
  if (add && combConut >= 2 && curLevel)
    if (GameTimer* t = gameTimer.get()) t->addTime(curLevel->addTime * (combConut - 1));
  tmpScore += Tmp;
  engine::SceneObject* o = FlyScore_link.Instantiate(&gameObject());
  FlyScore_style* fly = o ? o->GetComponent<FlyScore_style>() : nullptr;
  if (!fly) {
    // Without the effect the score still has to arrive.
    score(score() + Tmp);
    return;
  }
  engine::ParamsPtr para = engine::Params::Make({{"maxTime", 1 + engine::Random::Range(0.0f, 0.5f)},
                                                 {"delay", engine::Random::Range(0.0f, 0.5f)}});
  fly->addEventListener(GameEvent::FLY_SCORE_END,
                        DataEventHandlerFunction::Of(this, &MainPage::FlyScoreEndHandle));
  fly->init(Tmp, {pos_x, pos_y, 0}, {-1.4f, 3.6f, 0}, para);
}

void MainPage::FlyScoreEndHandle(CEvent& C_data) {
  if (const FlyEvent* e = C_data.dataAs<FlyEvent>()) score(score() + e->Score);
}

int MainPage::AddNumOf(int diff) { return diff >= 150 ? diff / 30 : 5; }

void MainPage::score(int value) {
  BeforeScore = _score;
  _score = value;
  const int diff = value - BeforeScore;
  if (GameScoreScript* c = Score_num.get())
    c->TweenToNumber(diff, engine::Params::Make({{"addNum", AddNumOf(diff)}}));
  if (!newRecord && _levelHigh < value) {
    if (_levelHigh == 0)
      newRecord = true;
    else
      showNewRecord();
  }
  if (_levelHigh < value) levelHigh(value);
}

void MainPage::levelHigh(int value) {
  BeforeHighScore = _levelHigh;
  _levelHigh = value;
  const int diff = value - BeforeHighScore;
  if (GameScoreScript* c = HighScore_num.get())
    c->TweenToNumber(diff, engine::Params::Make({{"addNum", AddNumOf(diff)}}));
}

void MainPage::ShowComboTip(float, float, int tipNum) {
  engine::SceneObject* o = Comobtip_link.Instantiate(&gameObject());
  if (EffectTip* tip = o ? o->GetComponent<EffectTip>() : nullptr) tip->init(tipNum);
}

void MainPage::showExpAtPos(float xx, float yy, int) {
  clearAnim_link.Instantiate(&gameObject(), {xx, yy, 0});
}

void MainPage::clearHint() {
  if (!_isHint) return;
  for (Tile* t : Tiles())
    if (t->Selected()) t->Selected(false);
  _isHint = false;
}

void MainPage::doLightTimerEnd() {
  can_select = true;
  if (engine::SceneObject* line = _linkSprite.get()) {
    line->Destroy();
    _linkSprite.reset();
    if (endCount == 0) {
      can_select = false;
      _isGame = false;
      SaveLevel();
    } else if (isGameEnd) {
      ShowGameOverHandle();
    }
  }
  PlaySound(6, 1.0f);
}
