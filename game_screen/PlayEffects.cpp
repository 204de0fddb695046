/*
 * Drives the visible feedback of play on the game screen: the countdown, score and gem displays,
 * flying scores, hint rings, link pieces and the notice that no pair is left. Points travel
 * through ShowFlyScore, whose effect reports back to FlyScoreEndHandle, which adds them through
 * score(), and that in turn may raise the record through levelHigh(). Effects come from launchers
 * that can hand back a used object, so setup meant to happen once depends on the fresh flag.
 * Displays, timers and effects are tested for null before use, so a missing one costs the picture
 * but not the points.
 */
#include "board/Tile.h"
#include "data/GameConfig.h"
#include "display/GameScoreScript.h"
#include "display/Motion.h"
#include "effects/EffectTip.h"
#include "effects/Effect_StarRadius.h"
#include "effects/FlyScore_style.h"
#include "effects/clearAnim.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"
#include "events/IntervalTimer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/MainPage.h"
#include "windows/NoMoreLink.h"
#include "windows/OpenWindow.h"

void MainPage::AddTime(float units) {
  if (GameTimer* t = gameTimer.get()) t->addTime(units);
}

void MainPage::SubTime(float units) {
  if (GameTimer* t = gameTimer.get()) t->subTime(units);
}

void MainPage::PauseTime() {
  if (GameTimer* t = gameTimer.get()) t->pause();
}

void MainPage::ResumeTime() {
  if (GameTimer* t = gameTimer.get()) t->unPause();
}

void MainPage::ShowFlyScore(int Tmp, float pos_x, float pos_y) {
  // tmpScore grows at launch, whereas the score itself changes when the effect lands, so the two
  // differ while points are in flight.
  tmpScore += Tmp;
  bool fresh = true;
  FlyScore_style* fly = flyScores.Launch<FlyScore_style>(FlyScore_link, &gameObject(), fresh);
  if (!fly) {
    // Without the effect the score still has to arrive.
    score(score() + Tmp);
    return;
  }
  // Both draws differ per launch: the maximum time lies between 1 and 1.5 and the delay between 0
  // and 0.5, so scores launched together don't move in step.
  engine::ParamsPtr para = engine::Params::Make({{"maxTime", 1 + engine::Random::Range(0.0f, 0.5f)},
                                                 {"delay", engine::Random::Range(0.0f, 0.5f)}});
  // A reused score still has its listener.
  if (fresh)
    fly->addEventListener(GameEvent::FLY_SCORE_END,
                          DataEventHandlerFunction::Of(this, &MainPage::FlyScoreEndHandle));
  fly->init(Tmp, {pos_x, pos_y, 0}, {-1.4f, 3.6f, 0}, para);
}

// Adds to the score as it stands on landing, not as it stood at launch, so several flying scores
// can land in any order and still sum correctly. An event carrying other data is ignored.
void MainPage::FlyScoreEndHandle(CEvent& C_data) {
  if (const FlyEvent* e = C_data.dataAs<FlyEvent>()) score(score() + e->Score);
}

// The tween step grows with the difference so that large jumps don't take ever more steps: 300
// gives 10 and 3000 gives 100. At 150 the division gives 5, which meets the fixed value used below
// that, including for zero and negative differences.
int MainPage::AddNumOf(int diff) { return diff >= 150 ? diff / 30 : 5; }

void MainPage::score(int value) {
  BeforeScore = _score;
  _score = value;
  const int diff = value - BeforeScore;
  if (GameScoreScript* c = Score_num.get())
    c->TweenToNumber(diff, engine::Params::Make({{"addNum", AddNumOf(diff)}}));
  // This must run before levelHigh() raises _levelHigh, or the comparison could not succeed. With
  // no earlier record (_levelHigh 0), a score of 50 sets newRecord quietly; with an earlier record
  // of 40, the same score goes through showNewRecord().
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
  bool fresh = true;
  if (EffectTip* tip = comboTips.Launch<EffectTip>(Comobtip_link, &gameObject(), fresh))
    tip->init(tipNum);
}

void MainPage::showExpAtPos(float xx, float yy, int) {
  if (Motion::Reduced()) return;
  bool fresh = true;
  const engine::Vec3 at{xx, yy, 0};
  bursts.Launch<clearAnim>(clearAnim_link, &gameObject(), fresh, &at);
}

// The second test keeps a tile from being marked twice when it is both the tapped and the first
// one; first may also be null.
void MainPage::ShowWrongPair(Tile& tapped, Tile* first) {
  // Reduced motion keeps the red and drops the shake.
  const bool shake = !Motion::Reduced();
  tapped.ShowWrong(shake);
  if (first && first != &tapped) first->ShowWrong(shake);
}

void MainPage::ShowHintStar(engine::Vec3 pos) {
  // The highlighted tiles show the hint on their own; the ring is only its flourish.
  if (Motion::Reduced()) return;
  bool fresh = true;
  auto* effect = starRings.Launch<Effect_StarRadius>(StarRadius_link, &gameObject(), fresh, &pos);
  if (!effect) return;
  engine::SceneObject& star = effect->gameObject();
  // Rotation and layer are set on each launch, not just on a fresh ring, so a reused one starts
  // out like a new one.
  star.SetRotation(0);
  if (engine::SpriteRenderer* r = star.renderer()) r->sortingLayer = "Effect";
  effect->init();
}

void MainPage::GemsChanged() {
  if (GameScoreScript* c = Gem_num.get()) c->TweenToNumber(GameConfig::GEMNUM, nullptr);
}

engine::SceneObject* MainPage::NewLinkLine() {
  return Empty_Sprite_link.Instantiate(&gameObject());
}

engine::SceneObject* MainPage::NewLinkPiece(engine::SceneObject* line, int kind, engine::Vec3 at) {
  // Kinds count from 1 while the templates count from 0, so kind 1 takes TileSkin_link[0]. Zero,
  // negative and too large kinds give nullptr, which the caller has to expect.
  if (kind < 1 || kind > static_cast<int>(TileSkin_link.size())) return nullptr;
  return TileSkin_link[kind - 1].Instantiate(line, at);
}

void MainPage::StartLightTimer(float seconds) {
  if (IntervalTimer* t = lightTimer.get()) {
    // Clearing first makes a repeated call restart the wait instead of adding a second one. The
    // end is reported by method name, so renaming doLightTimerEnd means changing this string too.
    t->ClearInterval();
    t->StartIntervalOneTime("doLightTimerEnd", nullptr, &gameObject(), seconds, 0);
  }
}

void MainPage::ShowNoMoreNotice() {
  CloseWindow(NomoreObj);
  NoMoreLink* notice = OpenWindow<NoMoreLink>(*this, &MainPage::CloseNoMore, &NomoreObj);
  if (!notice) {
    engine::Log::Write("=====error====Nomore_link=======");
    // Without a window nobody could close the notice, so the closing step runs at once and
    // play.reflash() still happens.
    CloseNoMore();
    return;
  }
  notice->init();
}

void MainPage::CloseNoMore() {
  CloseWindow(NomoreObj);
  play.reflash();
}
