/*
 * Measures time against the engine clock and calls a target's method by name when a limit is
 * reached. A start method stores its arguments through Begin, and LateUpdate then does the work
 * each frame: first the delay, then the measurement for the mode in loopType. LastTime holds the
 * start of the current measurement, and 0 in it means that none has begun, so the next LateUpdate
 * stamps it. Pausing, resuming and the time left all rest on that field.
 */
#include "events/IntervalTimer.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StateRegistry.h"

// Raised by the constructor and read by Create for the object's name.
int IntervalTimer::ID = 0;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kIntervalTimerReset(&IntervalTimer::Reset);

namespace {

// Elapsed engine time reaching a limit, with slack for sums of frame steps.
bool Reached(double elapsed, double limit) { return elapsed + engine::kTimeEpsilon >= limit; }

}  // namespace

IntervalTimer::IntervalTimer() { ++ID; }

// Built on the first call as a function-local static, so the reference stays valid for later
// callers.
const engine::Template& IntervalTimer::TimerTemplate() {
  static const engine::Template timer("IntervalTimer",
                                      [](engine::Scene& scene, engine::SceneObject* parent) {
                                        engine::SceneObject* o = scene.Create("Timer", parent);
                                        o->AddComponent<IntervalTimer>();
                                        return o;
                                      });
  return timer;
}

IntervalTimer* IntervalTimer::Create(engine::SceneObject* parent) {
  engine::SceneObject* o = TimerTemplate().Instantiate(parent);
  if (!o) return nullptr;
  // ID is read after Instantiate, when the constructor has already counted the new timer.
  o->SetName("Timer_" + std::to_string(ID));
  IntervalTimer* timer = o->GetComponent<IntervalTimer>();
  timer->ClearInterval();
  return timer;
}

void IntervalTimer::Reset() { ID = 0; }

// Leaves LastTime, Pause and the completion fields as they are, so a timer used before needs
// ClearInterval first to measure from the start.
void IntervalTimer::Begin(const std::string& handle, engine::ParamsPtr para,
                          engine::SceneObject* target, double time, double delay, float mode) {
  updateHandle = handle;
  updatePara = std::move(para);
  updatetarget = target;
  timeValue = time;
  DelayTime = delay;
  loopType = mode;
  Running = true;
}

void IntervalTimer::StartIntervalLoop(const std::string& OnUpdate, engine::ParamsPtr OnUpdatePara,
                                      engine::SceneObject* Target, double time, double delay) {
  Begin(OnUpdate, std::move(OnUpdatePara), Target, time, delay, 1);
}

void IntervalTimer::StartIntervalOneTime(const std::string& OnComplete,
                                         engine::ParamsPtr OnCompletePara,
                                         engine::SceneObject* Target, double time, double delay) {
  Begin(OnComplete, std::move(OnCompletePara), Target, time, delay, 3);
}

void IntervalTimer::StartIntervalLoopInTimer(const std::string& OnUpdate,
                                             engine::ParamsPtr OnUpdatePara,
                                             engine::SceneObject* Target,
                                             const std::string& OnComplete,
                                             engine::ParamsPtr OnCompletePara, double Limittime,
                                             double delay) {
  completeHandle = OnComplete;
  // Must come before Begin, which moves OnUpdatePara away. When both tables are null, the
  // completion is called without an argument.
  completePara = OnCompletePara ? std::move(OnCompletePara) : OnUpdatePara;
  Begin(OnUpdate, std::move(OnUpdatePara), Target, Limittime, delay, 2);
}

void IntervalTimer::PauseTimer() {
  if (!Running || Pause) return;
  PauseTimes = engine::Clock::Now();
  Pause = true;
}

void IntervalTimer::ResumeTimer() {
  if (!Pause) return;
  Pause = false;
  // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed at
  // 17 gives 15, so 2 seconds still count as elapsed. A 0 stays 0, as nothing was being measured
  // yet.
  if (LastTime != 0) LastTime += engine::Clock::Now() - PauseTimes;
}

// The elapsed part is kept: with 3 seconds gone, a new value of 2 is reached on the next measured
// frame.
void IntervalTimer::UpdateTimeValue(double t) {
  if (Running) timeValue = t;
}

void IntervalTimer::ChangeCompletePara(const std::string& Key, const engine::Value& Value) {
  if (!updatePara) {
    engine::Log::Write("IntervalTimer: ChangeCompletePara(\"" + Key +
                       "\") on a timer without a table");
    return;
  }
  updatePara->Set(Key, Value);
}

double IntervalTimer::GetOnTimeLeftTime() const {
  if (!Running) return 0;
  if (LastTime == 0) return timeValue;
  return std::max(0.0, timeValue - (engine::Clock::Now() - LastTime));
}

void IntervalTimer::CallBack(const std::string& callbackType,
                             const engine::ParamsPtr& callbackPara) {
  // An empty name means that no call is wanted, for example a limited loop without a completion.
  if (callbackType.empty()) return;
  engine::SceneObject* target = updatetarget.get();
  if (!target) target = sceneObject();
  if (!target) return;
  if (callbackPara)
    target->Call(callbackType, engine::Value(callbackPara));
  else
    target->Call(callbackType);
}

void IntervalTimer::ClearInterval() {
  Running = false;
  Pause = false;
  updateHandle.clear();
  updatetarget.reset();
  updatePara.reset();
  LastTime = 0;
  loopType = 0;
  DelayTime = 0;
  completeHandle.clear();
  completePara.reset();
  Ease = 0;
}

void IntervalTimer::Dispose() {
  // Running is off before the object is destroyed, so a LateUpdate that still arrives returns at
  // once.
  ClearInterval();
  gameObject().Destroy();
}

void IntervalTimer::LateUpdate() {
  if (!Running || Pause) return;
  const double now = engine::Clock::Now();
  if (LastTime == 0) LastTime = now;
  if (DelayTime > 0) {
    if (Reached(now - LastTime, DelayTime)) {
      // Back to 0 so the delay is not counted in the main time, whose measurement starts on the
      // next frame.
      LastTime = 0;
      DelayTime = 0;
    }
    return;
  }
  const double elapsed = now - LastTime;
  if (loopType == 1) {
    if (Reached(elapsed, timeValue)) {
      // Restarts from now, not from the due time, so an overshoot is not carried over and a slow
      // frame gives one call. It is set before the call so that the callback can clear the timer.
      LastTime = now;
      CallBack(updateHandle, updatePara);
    }
  } else if (loopType == 2) {
    if (Reached(elapsed, timeValue)) {
      // Off before the call, so a callback that starts this timer again is not stopped by it
      // afterwards.
      Running = false;
      CallBack(completeHandle, completePara);
    } else {
      if (!updatePara) updatePara = std::make_shared<engine::Params>();
      // The limit is not reached here, so timeValue is above zero and the share stays below 1: 0.5
      // of 2 seconds gives 0.25. The end is told by the completion call alone.
      updatePara->Set("Percent", elapsed / timeValue);
      CallBack(updateHandle, updatePara);
    }
  } else if (loopType == 3) {
    if (Reached(elapsed, timeValue)) {
      Running = false;
      CallBack(updateHandle, updatePara);
    }
  }
}
