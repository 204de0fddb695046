/*
 * Runs the star ring as two enter-frame phases that share radius, angle, step and the centre star.
 * UpdateEffectBegin makes the stars on its first step and afterwards finds them by name in
 * NameTable; once the ring is nearly closed, UpdateEffectEnd takes over, fades the centre and
 * calls Dispose. After Reuse the same path takes the kept stars first, and init has to be called
 * again to start it.
 */
#include "effects/Effect_StarRadius.h"

#include <cmath>
#include <string>

#include "effects/Star_Small.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRingStep = 0.3926991f;  // pi / 8: sixteen positions round the ring
const char* const kLayer = "Effect";

void SetLayer(engine::SceneObject& obj) {
  if (engine::SpriteRenderer* r = obj.renderer()) r->sortingLayer = kLayer;
}

}  // namespace

const engine::MethodTable& Effect_StarRadius::Methods() {
  static const engine::MethodTable table = engine::MethodTable::Of<Effect_StarRadius>(
      &Sprite::Methods(),
      {{"UpdateEffectBegin",
        [](Effect_StarRadius& e, const engine::Value&) { e.UpdateEffectBegin(); }},
       {"UpdateEffectEnd", [](Effect_StarRadius& e, const engine::Value&) { e.UpdateEffectEnd(); }},
       {"Dispose", [](Effect_StarRadius& e, const engine::Value&) { e.Dispose(); }}});
  return table;
}

void Effect_StarRadius::init() {
  DalayTime = 0.03f;
  NameTable = std::make_shared<engine::Params>();
  onEnterFrame("UpdateEffectBegin");
}

engine::SceneObject* Effect_StarRadius::MakeStar() {
  engine::SceneObject* obj = nullptr;
  if (nextKept_ < keptStars_.size()) {
    obj = keptStars_[nextKept_].get();
    // Last in the tree as a new star; the ring's renewal at its reuse gave it its orders.
    engine::SceneObject::Adopt(std::move(keptStars_[nextKept_++]), &gameObject());
    // A kept star still bears its old ring name, and the centre star gets no other name later.
    obj->SetName(StarObj.name());
    PlaceAsNew(*obj);
    if (auto* s = obj->GetComponent<Star_Small>()) s->alpha(1);
  } else {
    obj = StarObj.Instantiate(&gameObject());
  }
  if (obj) SetLayer(*obj);
  return obj;
}

void Effect_StarRadius::UpdateEffectBegin() {
  step += 0.006f;
  radius -= step;
  angle += kPi / 10;
  // step grows by 0.006 a call, so the ring closes ever faster: from 1.8 this holds on the 18th
  // step, at radius 0.234. The rest of the body still runs on that step.
  if (radius - step <= 0.1f) {
    RemoveEnterFrame();
    onEnterFrame("UpdateEffectEnd");
  }
  if (!NameTable) NameTable = std::make_shared<engine::Params>();

  const float end = angle + 2 * kPi;
  int k = 0;
  for (float a = angle; a < end; a += kRingStep, ++k) {
    const std::string name = "obj_" + std::to_string(k + 1);
    engine::SceneObject* star = NameTable->Get(name).AsObject().get();
    if (star) {
      SetLayer(*star);
      star->SetLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
      if (auto* s = star->GetComponent<Star_Small>()) s->alpha(radius / 2.5f);
      star->SetLocalScale({0.3f, 0.3f, 0.3f});
    } else if (engine::SceneObject* made = MakeStar()) {
      // A new star is just named and stored; its place on the ring, alpha and scale come with the
      // next step.
      made->SetName(name);
      NameTable->Set(name, engine::Ref<engine::SceneObject>(made));
    }

    // The centre is requested between obj_1 and obj_2, in a new ring and a reused one alike.
    if (!center) {
      if (engine::SceneObject* c = MakeStar()) {
        c->SetLocalScale({0.5f, 0.5f, 0.5f});
        const engine::Vec3 at = gameObject().position();
        c->SetPosition({at.x, at.y, 0});
        center = c->GetComponent<Star_Small>();
        if (center) center->alpha(0.05f);
      }
    } else {
      center->alpha(0.6f - radius);
    }
  }
}

void Effect_StarRadius::UpdateEffectEnd() {
  // Stays 0 when the centre star is gone, which ends the effect at once; from about 0.37 the fade
  // takes four steps.
  float left = 0;
  if (Star_Small* c = center.get()) {
    left = c->alpha() - 0.1f;
    c->alpha(left);
  }
  if (left < 0.01f) {
    RemoveEnterFrame();
    Dispose();
  }
}

void Effect_StarRadius::Dispose() {
  NameTable.reset();
  // A parked ring lives on, so its step handler has to come off here.
  RemoveEnterFrame();
  ParkOrDestroy(gameObject());
}

void Effect_StarRadius::Reuse() {
  engine::SceneObject& o = gameObject();
  PlaceAsNew(o);
  radius = 1.8f;
  angle = 0;
  step = 0.03f;
  NameTable.reset();
  center.reset();
  keptStars_.clear();
  nextKept_ = 0;
  // The count is read once because each Detach shortens the child list; taking child 0 keeps the
  // order.
  for (size_t n = o.childCount(); n > 0; --n)
    if (std::unique_ptr<engine::SceneObject> star = o.child(0)->Detach())
      keptStars_.push_back(std::move(star));
}
