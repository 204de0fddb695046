/*
 * Moves, scales or shakes a scene object over time through a component added to that object. The
 * starters go through Make, which reads the table and stamps the creation time; Update then waits
 * out the delay, calls Begin once, Apply on the frames in between and Complete at the end. Both
 * running_ and finished_ are false while a tween waits, and finished_ silences one that was
 * stopped or replaced.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

bool IsMove(Tween::Kind k) { return k == Tween::Kind::MoveTo || k == Tween::Kind::MoveFrom; }
bool IsScale(Tween::Kind k) { return k == Tween::Kind::ScaleTo || k == Tween::Kind::ScaleFrom; }
// Decides which tweens displace each other: a MoveTo replaces a running MoveFrom, but a shake and
// a move run side by side.
bool SameProperty(Tween::Kind a, Tween::Kind b) {
  return (IsMove(a) && IsMove(b)) || (IsScale(a) && IsScale(b)) || a == b;
}

// Returns a copy, so a tween keeps its curve when the name is registered anew. The last resort,
// "linear", is in the table from the start and cannot be removed.
Easing::Curve ResolveCurve(const Params& params) {
  const Value& ease = params.Get("easeType");
  if (!ease.IsNone()) {
    if (const Easing::Curve* c = Easing::Find(ease.AsString())) return *c;
    Log::Write("Tween: no easing curve \"" + ease.AsString() + "\", using " + Tween::kDefaultEase);
  }
  if (const Easing::Curve* c = Easing::Find(Tween::kDefaultEase)) return *c;
  return *Easing::Find("linear");
}

}  // namespace

Tween::Tween(Kind kind, const Params& params) : kind_(kind) {
  isLocal_ = params.GetBool("islocal");
  // Negative values count as 0; with a time of 0 Update goes from Begin straight to Complete.
  time_ = std::max(0.0f, params.GetFloat("time", 1));
  delay_ = std::max(0.0f, params.GetFloat("delay", 0));
  if (kind != Kind::Shake) curve_ = ResolveCurve(params);
  onComplete_ = params.GetString("oncomplete");
  onCompleteTarget_ = params.Get("oncompletetarget");
  onCompleteParams_ = params.Get("oncompleteparams");

  // The main key may be a vector, a number (scale only) or an object whose value is copied.
  const char* mainKey = IsMove(kind) ? "position" : IsScale(kind) ? "scale" : "amount";
  const Value& main = params.Get(mainKey);
  if (!main.IsNone()) {
    if (SceneObject* o = main.AsObject().get()) {
      // Read once, here: the tween does not follow the other object if it moves later.
      given_ = IsMove(kind) ? (isLocal_ ? o->localPosition() : o->position()) : o->localScale();
    } else if (main.Is<Vec3>()) {
      given_ = main.AsVec3();
    } else {
      float f = main.AsFloat();
      given_ = {f, f, f};
    }
    hasX_ = hasY_ = hasZ_ = true;
  }
  // Single axes override the main key: position (1, 2, 3) with x = 5 gives (5, 2, 3).
  if (params.Has("x")) given_.x = params.GetFloat("x"), hasX_ = true;
  if (params.Has("y")) given_.y = params.GetFloat("y"), hasY_ = true;
  if (params.Has("z")) given_.z = params.GetFloat("z"), hasZ_ = true;
}

Tween* Tween::Make(SceneObject& target, Kind kind, const Params& params) {
  Tween* t = target.AddComponent<Tween>(kind, params);
  t->madeAt_ = Clock::Now();
  // A "from" tween shows its start at once, even during its delay, and ends where the object is.
  if (kind == Kind::MoveFrom || kind == Kind::ScaleFrom) {
    Vec3 now = kind == Kind::MoveFrom ? t->ReadPlace() : target.localScale();
    // Axes not given start where they end: an object at (4, 0, 0) with only y = 3 starts at (4, 3,
    // 0) and returns to (4, 0, 0).
    Vec3 start{t->hasX_ ? t->given_.x : now.x, t->hasY_ ? t->given_.y : now.y,
               t->hasZ_ ? t->given_.z : now.z};
    t->from_ = start;
    t->to_ = now;
    if (kind == Kind::MoveFrom)
      t->WritePlace(start);
    else
      target.SetLocalScale(start);
  }
  return t;
}

Tween* Tween::MoveTo(SceneObject& target, const Params& params) {
  return Make(target, Kind::MoveTo, params);
}
Tween* Tween::MoveFrom(SceneObject& target, const Params& params) {
  return Make(target, Kind::MoveFrom, params);
}
Tween* Tween::ScaleTo(SceneObject& target, const Params& params) {
  return Make(target, Kind::ScaleTo, params);
}
Tween* Tween::ScaleFrom(SceneObject& target, const Params& params) {
  return Make(target, Kind::ScaleFrom, params);
}
Tween* Tween::ShakePosition(SceneObject& target, const Params& params) {
  return Make(target, Kind::Shake, params);
}

void Tween::Stop(SceneObject& target) {
  for (Tween* t : target.GetComponents<Tween>()) {
    t->finished_ = true;
    t->running_ = false;
    target.RemoveComponent(t);
  }
}

int Tween::Count(const SceneObject& target) {
  int n = 0;
  for (Tween* t : target.GetComponents<Tween>())
    if (!t->finished_) ++n;
  return n;
}

Vec3 Tween::ReadPlace() const {
  return isLocal_ ? gameObject().localPosition() : gameObject().position();
}

void Tween::WritePlace(Vec3 p) {
  if (isLocal_)
    gameObject().SetLocalPosition(p);
  else
    gameObject().SetPosition(p);
}

void Tween::Begin() {
  running_ = true;
  // Only running tweens are displaced; one still waiting out its delay stays, and displaces this
  // one if it starts while this one runs.
  for (Tween* other : gameObject().GetComponents<Tween>())
    if (other != this && other->running_ && SameProperty(other->kind_, kind_)) {
      other->finished_ = true;
      other->running_ = false;
      gameObject().RemoveComponent(other);
    }
  // The start is read after the older tween is gone, from wherever that left the object, so a
  // replacement goes on without a jump. A "from" tween already has both ends from Make.
  if (kind_ == Kind::MoveTo || kind_ == Kind::ScaleTo) {
    from_ = kind_ == Kind::MoveTo ? ReadPlace() : gameObject().localScale();
    to_ = {hasX_ ? given_.x : from_.x, hasY_ ? given_.y : from_.y, hasZ_ ? given_.z : from_.z};
  } else if (kind_ == Kind::Shake) {
    from_ = to_ = ReadPlace();
  }
}

void Tween::Apply(float percent) {
  if (kind_ == Kind::Shake) {
    // The range shrinks linearly: with amount 2 on x, the offset lies within -1.5..1.5 after a
    // quarter of the time and within -1..1 at half time.
    float left = 1 - percent;
    Vec3 a{hasX_ ? given_.x : 0, hasY_ ? given_.y : 0, hasZ_ ? given_.z : 0};
    Vec3 offset{Random::Range(-a.x, a.x) * left, Random::Range(-a.y, a.y) * left,
                Random::Range(-a.z, a.z) * left};
    WritePlace(from_ + offset);
    return;
  }
  Vec3 v{curve_(from_.x, to_.x, percent), curve_(from_.y, to_.y, percent),
         curve_(from_.z, to_.z, percent)};
  if (IsMove(kind_))
    WritePlace(v);
  else
    gameObject().SetLocalScale(v);
}

void Tween::Complete() {
  // Settled before the callback runs, so a tween started from it does not see this one as running
  // and Count leaves it out.
  running_ = false;
  finished_ = true;
  // Land exactly on the end: curves like easeOutExpo stop a hair short of it.
  if (IsScale(kind_))
    gameObject().SetLocalScale(to_);
  else
    WritePlace(to_);
  gameObject().RemoveComponent(this);
  if (onComplete_.empty()) return;

  // The callback may destroy this tween's object or clear the scene: copy what it needs first
  // and touch nothing of this tween after it.
  Ref<SceneObject> target =
      onCompleteTarget_.IsNone() ? Ref<SceneObject>(sceneObject()) : onCompleteTarget_.AsObject();
  std::string method = onComplete_;
  Value arg = onCompleteParams_;
  if (SceneObject* o = target.get())
    o->Call(method, arg);
  else
    Log::Write("Tween: the target of \"" + method + "\" is gone");
}

void Tween::Update() {
  if (finished_) return;
  double now = Clock::Now();
  if (!running_) {
    // The margin lets a frame that falls a rounding error short of the scheduled start still count
    // as reaching it.
    if (now + kTimeEpsilon < madeAt_ + delay_) return;
    // Timed from the scheduled start, so a frame that overshoots the delay does not stretch it.
    beganAt_ = madeAt_ + delay_;
    Begin();
  }
  // Made at 0 with delay 1 and time 2, a frame at 1.5 has elapsed 0.5 and applies 0.25.
  double elapsed = now - beganAt_;
  if (time_ <= 0 || elapsed + kTimeEpsilon >= time_)
    Complete();
  else
    Apply(static_cast<float>(elapsed / time_));
}

}  // namespace engine
