#include "effects/EffectPool.h"

engine::SceneObject* EffectPool::Take(const engine::Template& t, engine::SceneObject* parent,
                                      bool& fresh) {
  while (!parked_->empty()) {
    engine::SceneObject* o = parked_->back().get();
    parked_->pop_back();
    if (!o || o->destroyPending() || o->parent() != parent) continue;
    o->SetActive(true);
    o->Renew();
    fresh = false;
    return o;
  }
  fresh = true;
  return t.Instantiate(parent);
}

size_t EffectPool::kept() const {
  size_t n = 0;
  for (const auto& ref : *parked_) n += ref.get() != nullptr;
  return n;
}

bool EffectPool::Park(const std::weak_ptr<Parking>& parking, engine::SceneObject& o) {
  std::shared_ptr<Parking> p = parking.lock();
  if (!p || o.destroyPending()) return false;
  o.SetActive(false);
  p->push_back(&o);
  return true;
}
