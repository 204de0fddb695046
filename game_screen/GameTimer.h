#pragma once
#include "display/BaseSprite.h"
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "events/IntervalTimer.h"

class TimerHost;

// The level's countdown and its bar: one unit is taken off per tick of an interval timer, and
// every frame the bar's mask closes a tenth of the gap to the remaining fraction, with the heart
// marker riding at its end. Dialogs and shuffles pause it. In the last kWarnSeconds the fill turns
// red-orange and a red light round the track pulses kWarnPulseHz times a second; while paused, and
// always with reduced motion, the light stands still at kWarnStillAlpha.
class GameTimer : public BaseSprite {
 public:
  GameTimer() = default;

  // The tick interval in milliseconds for a level: (30000 - 2500 L) / 15, levels above 11 as 10.
  static float TimeSpeedOfLevel(int level);

  // Once, when the game screen builds its interface: makes the tick timer, puts the heart at
  // the end of a full bar.
  void init();
  // Starts a level's countdown from startTime units, one unit per timeSpeed milliseconds, on a
  // bar allTime units long; stops the previous run first.
  void start(float startTime, float timeSpeed, float allTime);
  // Stops the tick and the bar and sets the time to 0.
  void stopTime();
  // Suspends the tick and the bar (nothing before init).
  void pause();
  // Resumes the bar and, unless the time was forced to zero, the tick; the pause does not count.
  void unPause();
  // Adds min(ary, 3) units, never beyond allTime.
  void addTime(float ary);
  // Takes ary units off, never below 0.
  void subTime(float ary);
  // The remaining units.
  float timer() const { return _timer; }
  // The remaining units truncated to an integer.
  int getLefTime() const;
  int getStarNum() const { return _starNum; }
  // Puts the star count back to 3.
  void reinit() { _starNum = 3; }
  // Forces the time to zero and resumes the bar; the tick stays as it is.
  void TimerPerToZero();

  // The tick, called by name by UpdateTimer: takes a unit off, or reports the time-out.
  void UpdateTimeHandler();
  // The per-frame bar update, called by name by the enter-frame callback.
  void updateBar();

  // Whether so little time is left that the bar warns: at most kWarnSeconds of ticks.
  bool Warning() const;
  // The pulse light's alpha at engine time t: 0 to kWarnPulseAlpha and back, kWarnPulseHz times a
  // second.
  static float WarnPulseAt(double t);
  static constexpr float kWarnSeconds = 15;
  static constexpr float kWarnPulseHz = 1.5f;
  static constexpr float kWarnPulseAlpha = 0.9f;
  static constexpr float kWarnStillAlpha = 0.6f;

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }

  // The game screen; a TimerHost.
  engine::Ref<engine::Component> Game;
  // The bar's mask: its horizontal scale is the shown fraction, its pivot the bar's left end.
  engine::Ref<engine::SceneObject> MaskObject;
  engine::Template TimeFire_link;
  engine::Template TimerLink = IntervalTimer::TimerTemplate();
  engine::Ref<IntervalTimer> UpdateTimer;
  float _timer = 0;
  float timerStep = 0;
  float allTime = 0;
  bool _isPause = false;
  int _starNum = 3;
  bool TimeOver = false;
  float Sceond_cha = 1;
  engine::Ref<engine::SceneObject> Heart;
  // The red-orange fill (a child of the mask) and the light round the track; hidden until the
  // warning.
  engine::Ref<engine::SceneObject> WarnFill;
  engine::Ref<engine::SceneObject> WarnGlow;

  // Length of a full bar in the bar's own units (world units when the bar is not scaled).
  static constexpr float kBarLength = 4.59f;

 private:
  TimerHost* host() const;
  // Puts the heart at the bar's end for a shown fraction s.
  void placeHeart(float s);
  // Shows or hides the warning, with the pulse light at alpha glow.
  void showWarning(bool on, float glow);
};
