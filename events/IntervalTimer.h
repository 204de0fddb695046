#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

// The game's timing component: once started it watches the engine clock after all ordinary
// updates and calls a method by name on a target, once after a time (one time), at an interval
// (loop), or every frame for a limited time with the elapsed "Percent" and then a completion.
class IntervalTimer : public engine::Component {
 public:
  // Counts the timers ever made.
  IntervalTimer();

  // A template of a bare timer object; owners keep one in a field to make their timers.
  static const engine::Template& TimerTemplate();
  // A timer object "Timer_<ID>" under parent (nullptr: a root), cleared and ready to start.
  static IntervalTimer* Create(engine::SceneObject* parent);
  // Puts ID back to 0 (tests start clean).
  static void Reset();

  // Mode 1: calls OnUpdate every time seconds, after a delay.
  void StartIntervalLoop(const std::string& OnUpdate, engine::ParamsPtr OnUpdatePara,
                         engine::SceneObject* Target, double time, double delay);
  // Mode 3: calls OnComplete once after time seconds, after a delay.
  void StartIntervalOneTime(const std::string& OnComplete, engine::ParamsPtr OnCompletePara,
                            engine::SceneObject* Target, double time, double delay);
  // Mode 2: calls OnUpdate every frame with "Percent" for Limittime seconds, then OnComplete;
  // without its own table the completion gets the update table.
  void StartIntervalLoopInTimer(const std::string& OnUpdate, engine::ParamsPtr OnUpdatePara,
                                engine::SceneObject* Target, const std::string& OnComplete,
                                engine::ParamsPtr OnCompletePara, double Limittime, double delay);
  // Stops counting until ResumeTimer (only a running timer).
  void PauseTimer();
  // Counts on; the paused time does not count.
  void ResumeTimer();
  // A new interval, total or delay time for a running timer, used from the next frame.
  void UpdateTimeValue(double t);
  // Replaces or adds Key in updatePara (the table of the one-time call).
  void ChangeCompletePara(const std::string& Key, const engine::Value& Value);
  // Seconds left of the current measurement (0 when not running).
  double GetOnTimeLeftTime() const;
  bool isRunning() const { return Running; }
  // Calls callbackType on the target (the timer's own object once the target is gone), with
  // callbackPara as its argument when there is one.
  void CallBack(const std::string& callbackType, const engine::ParamsPtr& callbackPara);
  // Back to the cleared state (timeValue and PauseTimes are kept).
  void ClearInterval();
  // Clears and destroys the timer's object.
  void Dispose();

  // Steps the timer after all ordinary updates.
  void LateUpdate() override;

  static int ID;

  bool Running = false;
  bool Pause = false;
  double PauseTimes = 0;
  std::string updateHandle;
  engine::Ref<engine::SceneObject> updatetarget;
  engine::ParamsPtr updatePara;
  double timeValue = 0;
  double LastTime = 0;
  float loopType = 0;
  double DelayTime = 0;
  std::string completeHandle;
  engine::ParamsPtr completePara;
  int Ease = 0;

 private:
  void Begin(const std::string& handle, engine::ParamsPtr para, engine::SceneObject* target,
             double time, double delay, float mode);
};
