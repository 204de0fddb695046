#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class GameScoreScript;

// Keeps the objects of a short-lived effect once they are done and hands them out again, so a
// flying score or a combo tip does not make and destroy its tree every time. A kept object is
// inactive and out of the scene's tree (no search or listing finds it); taken again it is made the
// newest child of its parent with its components unstarted, so it draws, updates, starts and is
// listed as a new one would be. The effect resets its own state on reuse. Kept objects go with
// the pool (already disabled, they are not told OnDestroy).
class EffectPool {
 public:
  using Parking = std::vector<std::unique_ptr<engine::SceneObject>>;

  // An object of the template under parent: a kept one (fresh false) or a new one.
  engine::SceneObject* Take(const engine::Template& t, engine::SceneObject* parent, bool& fresh);
  // The effect component of a kept or new object, tied to this pool and, when kept, reset
  // through its Reuse; placed at the world point at when given, as Instantiate(parent, at)
  // would. nullptr when the object has no such component.
  template <class Effect>
  Effect* Launch(const engine::Template& t, engine::SceneObject* parent, bool& fresh,
                 const engine::Vec3* at = nullptr) {
    engine::SceneObject* o = Take(t, parent, fresh);
    Effect* effect = o ? o->GetComponent<Effect>() : nullptr;
    if (!effect) return nullptr;
    effect->parking = parking();
    if (!fresh) effect->Reuse();
    if (at) o->SetPosition(*at);
    return effect;
  }
  // What the effect keeps to give itself back; it may outlive the pool.
  std::weak_ptr<Parking> parking() const { return parked_; }
  // Objects kept now.
  size_t kept() const { return parked_->size(); }

  // Gives the object back through a parking: true when it was taken (the object is inactive and
  // out of the tree now), false when the pool is gone and the object is to be destroyed as before.
  static bool Park(const std::weak_ptr<Parking>& parking, engine::SceneObject& o);

  // Objects made by Take and kept objects handed out again since the program started.
  struct Counts {
    size_t made = 0, reused = 0;
  };
  static Counts counts() { return counts_; }

 private:
  std::shared_ptr<Parking> parked_ = std::make_shared<Parking>();
  static Counts counts_;
};

// The part every pooled effect has: the way back to its pool.
class Pooled {
 public:
  // The pool this effect goes back to when done; empty for one made on its own.
  std::weak_ptr<EffectPool::Parking> parking;

 protected:
  // Gives o back to the pool, or destroys it (end of the frame) when there is none.
  void ParkOrDestroy(engine::SceneObject& o) {
    if (!EffectPool::Park(parking, o)) o.Destroy();
  }
  // Puts o where a template leaves a new object: at its parent's origin, unscaled and unturned.
  static void PlaceAsNew(engine::SceneObject& o) {
    o.SetLocalPosition({0, 0, 0});
    o.SetLocalScale({1, 1, 1});
    o.SetLocalRotation(0);
  }
};

// Shows score on a counter whose digit positions may be kept from an earlier use: made when there
// are none, otherwise first put back to 0 as a new counter's are.
void ShowOnKeptCounter(GameScoreScript& counter, int score);
