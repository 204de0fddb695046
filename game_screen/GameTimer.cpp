/*
 * Runs a countdown on two clocks: the tick of an interval timer lowers the remaining units, while
 * the enter-frame callback eases the drawn bar towards them. start arms both by method name, so
 * the strings it passes must match the entries in the method table. pause stops both, through
 * _isPause and the interval timer, and keeps the remaining units. A tick that finds no time left
 * reports to the host.
 */
#include "game_screen/GameTimer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/BaseSpriteAnim.h"
#include "display/Motion.h"
#include "engine/core/Clock.h"
#include "game_screen/TimerHost.h"

float GameTimer::TimeSpeedOfLevel(int level) {
  // The cap keeps the interval above zero, since L = 12 would give 0. Level 1 gives 27500 / 15,
  // about 1833 ms; level 12 counts as 10 and gives 5000 / 15, about 333 ms.
  const int L = level > 11 ? 10 : level;
  return (30000.0f - 2500.0f * static_cast<float>(L)) / 15.0f;
}

TimerHost* GameTimer::host() const { return dynamic_cast<TimerHost*>(Game.get()); }

void GameTimer::init() {
  engine::SceneObject* o = TimerLink.Instantiate(&gameObject());
  IntervalTimer* timer = o ? o->GetComponent<IntervalTimer>() : nullptr;
  if (timer) {
    o->SetName("Timer_" + std::to_string(IntervalTimer::ID));
    timer->ClearInterval();
  }
  UpdateTimer = timer;
  placeHeart(1);
}

void GameTimer::placeHeart(float s) {
  if (!Heart || !MaskObject) return;
  const float length = kBarLength * gameObject().lossyScale().x;
  Heart->SetPosition({MaskObject->position().x + s * length, gameObject().position().y, 0});
}

void GameTimer::start(float startTime, float timeSpeed, float allTime) {
  TimeOver = false;
  // This zeroes _timer, so the new start time has to be set after it.
  stopTime();
  _isPause = false;
  _timer = startTime;
  timerStep = timeSpeed / 1000.0f;
  showWarning(false, 0);
  this->allTime = allTime;
  onEnterFrame("updateBar");
  if (IntervalTimer* timer = UpdateTimer.get()) {
    timer->ClearInterval();
    timer->StartIntervalLoop("UpdateTimeHandler", nullptr, &gameObject(), timerStep, 0);
  }
}

void GameTimer::stopTime() {
  RemoveEnterFrame();
  _timer = 0;
  if (IntervalTimer* timer = UpdateTimer.get()) timer->ClearInterval();
}

void GameTimer::pause() {
  IntervalTimer* timer = UpdateTimer.get();
  if (!timer) return;
  _isPause = true;
  timer->PauseTimer();
  // A warning stays on, without its pulse.
  if (WarnFill && WarnFill->activeSelf()) showWarning(true, kWarnStillAlpha);
  // A paused game shows a still picture, so the window has nothing new to present.
  if (BaseSpriteAnim* beat = Heart ? Heart->GetComponent<BaseSpriteAnim>() : nullptr)
    beat->SetEnabled(false);
}

void GameTimer::unPause() {
  IntervalTimer* timer = UpdateTimer.get();
  if (!timer) return;
  _isPause = false;
  if (BaseSpriteAnim* beat = Heart ? Heart->GetComponent<BaseSpriteAnim>() : nullptr)
    beat->SetEnabled(true);
  // ResumeTimer leaves a tick paused before its first frame unstarted instead of shifting a
  // start it never had, which would fire it early.
  if (!TimeOver) timer->ResumeTimer();
}

void GameTimer::addTime(float ary) { _timer = std::min(_timer + std::min(ary, 3.0f), allTime); }

void GameTimer::subTime(float ary) { _timer = std::max(_timer - ary, 0.0f); }

int GameTimer::getLefTime() const { return static_cast<int>(_timer); }

void GameTimer::TimerPerToZero() {
  _timer = 0;
  // Must be set before unPause, which reads it to leave the tick unresumed.
  TimeOver = true;
  unPause();
}

void GameTimer::UpdateTimeHandler() {
  // Zero is tested before the subtraction, so a run from 3 reaches 0 on the third tick and reports
  // the time-out on the fourth.
  if (_timer <= 0) {
    if (IntervalTimer* timer = UpdateTimer.get()) timer->ClearInterval();
    if (TimerHost* h = host()) h->timeOutHandle();
    return;
  }
  _timer -= Sceond_cha;
}

void GameTimer::updateBar() {
  if (_isPause || !MaskObject) return;
  engine::Vec3 scale = MaskObject->localScale();
  // With the mask at 1.0 and half the time left, the new scale is 1.0 + (0.5 - 1.0) * 0.1 = 0.95.
  // The heart gets this eased value, not the target, and so stays on the drawn end.
  const float s = scale.x + (_timer / allTime - scale.x) * 0.1f;
  MaskObject->SetLocalScale({s, 1, 1});
  placeHeart(s);
  const bool warn = Warning();
  if (!warn)
    showWarning(false, 0);
  else
    showWarning(true, Motion::Reduced() ? kWarnStillAlpha : WarnPulseAt(engine::Clock::Now()));
}

// timerStep is the seconds one unit lasts. At 1.833 s, 8 units make about 14.7 s and warn, while 9
// make 16.5 s and do not.
bool GameTimer::Warning() const { return _timer * timerStep <= kWarnSeconds; }

float GameTimer::WarnPulseAt(double t) {
  // The pulse is a raised cosine over the fraction of the phase: alpha 0 at t = 0, and the peak of
  // 0.9 at t = 1/3, where the phase is 0.5.
  const double phase = t * kWarnPulseHz;
  return static_cast<float>(kWarnPulseAlpha * 0.5 *
                            (1 - std::cos(2 * 3.14159265358979 * (phase - std::floor(phase)))));
}

void GameTimer::showWarning(bool on, float glow) {
  if (engine::SceneObject* fill = WarnFill.get()) fill->SetActive(on);
  if (engine::SceneObject* light = WarnGlow.get()) {
    light->SetActive(on && glow > 0);
    if (engine::SpriteRenderer* r = light->renderer()) r->color.a = glow;
  }
}

const engine::MethodTable& GameTimer::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<GameTimer>(
      &BaseSprite::Methods(),
      {{"UpdateTimeHandler", [](GameTimer& t, const engine::Value&) { t.UpdateTimeHandler(); }},
       {"updateBar", [](GameTimer& t, const engine::Value&) { t.updateBar(); }}});
  return table;
}
