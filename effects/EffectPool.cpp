/*
 * Take hands out the object parked last, or makes one when none is parked, and Park takes finished
 * objects back. Ownership moves between the scene tree and the parking list, so an object is in
 * only one of them.
 */
#include "effects/EffectPool.h"

#include "display/GameScoreScript.h"

EffectPool::Counts EffectPool::counts_;

engine::SceneObject* EffectPool::Take(const engine::Template& t, engine::SceneObject* parent,
                                      bool& fresh) {
  if (!parked_->empty()) {
    std::unique_ptr<engine::SceneObject> kept = std::move(parked_->back());
    parked_->pop_back();
    engine::SceneObject* o = kept.get();
    engine::SceneObject::Adopt(std::move(kept), parent);
    // Renewed first, so its components are enabled as unstarted ones.
    o->Renew();
    o->SetActive(true);
    fresh = false;
    ++counts_.reused;
    return o;
  }
  fresh = true;
  ++counts_.made;
  return t.Instantiate(parent);
}

bool EffectPool::Park(const std::weak_ptr<Parking>& parking, engine::SceneObject& o) {
  std::shared_ptr<Parking> p = parking.lock();
  // The weak reference shows whether the pool still exists; an object already due for destruction
  // is not kept either.
  if (!p || o.destroyPending()) return false;
  o.SetActive(false);
  std::unique_ptr<engine::SceneObject> kept = o.Detach();
  // The caller still has to destroy the object, which is inactive by now.
  if (!kept) return false;
  p->push_back(std::move(kept));
  return true;
}

void ShowOnKeptCounter(GameScoreScript& counter, int score) {
  // An empty NumList means that the counter has no digit positions yet.
  if (counter.NumList.empty())
    counter.init();
  else
    counter.setNumber(0);
  counter.setNumber(score);
}
