#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/tween/Easing.h"

namespace engine {

// A tween on one scene object, driven by a parameter table. Keys:
//  "x", "y", "z" or "position" (a vector or an object)  move target, world space unless "islocal"
//  "scale" (a vector, a number for all three axes, or an object); "x", "y", "z" also work
//  "amount" (a vector; or "x", "y", "z")  shake offsets, shrinking to nothing over the time
//  "time" (seconds, default 1), "delay" (seconds, default 0), "easeType" (a curve name)
//  "oncomplete" (a method name), "oncompletetarget" (an object; default the tweened object),
//  "oncompleteparams" (any value passed to the method)
// The table is read when the tween is made. A "to" tween or a shake takes its start from the object
// when its delay is over; a "from" tween puts the object at its start at once. A newer move (to or
// from), scale (to or from) or shake on the same object replaces a running older one of its kind
// when it starts.
class Tween : public Component {
 public:
  enum class Kind { MoveTo, MoveFrom, ScaleTo, ScaleFrom, Shake };

  // The curve used when "easeType" is absent or names no registered curve.
  static constexpr const char* kDefaultEase = "easeOutExpo";

  // Moves the object to the given place.
  static Tween* MoveTo(SceneObject& target, const Params& params);
  // Puts the object at the given place at once and moves it back to where it was.
  static Tween* MoveFrom(SceneObject& target, const Params& params);
  // Scales the object to the given local scale.
  static Tween* ScaleTo(SceneObject& target, const Params& params);
  // Sets the given local scale at once and scales the object back to its scale.
  static Tween* ScaleFrom(SceneObject& target, const Params& params);
  // Shakes the object's position by up to "amount", ending where it began.
  static Tween* ShakePosition(SceneObject& target, const Params& params);
  // Stops every tween on the object, leaving it where it is; no completion is called.
  static void Stop(SceneObject& target);
  // Tweens on the object that are waiting or running.
  static int Count(const SceneObject& target);

  Kind kind() const { return kind_; }
  // Past its delay and not yet complete.
  bool running() const { return running_; }
  bool finished() const { return finished_; }

  // Made by the starters above; the table is read here.
  Tween(Kind kind, const Params& params);
  void Update() override;

 private:
  static Tween* Make(SceneObject& target, Kind kind, const Params& params);
  void Begin();
  void Apply(float percent);
  void Complete();
  Vec3 ReadPlace() const;
  void WritePlace(Vec3 p);

  Kind kind_;
  bool isLocal_ = false;
  double time_ = 1, delay_ = 0;
  double madeAt_ = 0, beganAt_ = 0;
  Easing::Curve curve_;
  // Axes given in the table; the others keep the object's value when the tween starts.
  Vec3 given_;
  bool hasX_ = false, hasY_ = false, hasZ_ = false;
  Vec3 from_, to_;
  std::string onComplete_;
  Value onCompleteTarget_;
  Value onCompleteParams_;
  bool running_ = false, finished_ = false;
};

}  // namespace engine
