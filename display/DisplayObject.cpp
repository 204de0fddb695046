/*
 * Turns design-space settings into changes on the scene object and runs a throttled callback by
 * name. The x and y setters pass through SetFlashPostion, which converts to centred pixels and
 * then to world units, while the fields keep the design values that the getters return.
 * onEnterFrame only records the handler; Update drives DoEnterEvent, which makes the calls until
 * RemoveEnterFrame or Dispose.
 */
#include "display/DisplayObject.h"

#include <cmath>
#include <sstream>

#include "display/CoordinateSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "events/EventDispatcher.h"

template <class Base>
void DisplayObject<Base>::x(float value) {
  _x = value;
  SetFlashPostion(value, _y);
}

template <class Base>
void DisplayObject<Base>::y(float value) {
  _y = value;
  SetFlashPostion(_x, value);
}

template <class Base>
void DisplayObject<Base>::SetFlashPostion(float x, float y) {
  _x = x;
  _y = y;
  // With the start design size, (240, 300) becomes centred (0, 100) and then world (0, 1, 0).
  SetPostion(CoordinateSystem::FlashXToWorldX(x), CoordinateSystem::FlashYToWorldY(y));
}

template <class Base>
void DisplayObject<Base>::SetPostion(float x, float y) {
  this->gameObject().SetPosition({x / 100.0f, y / 100.0f, 0});
}

template <class Base>
void DisplayObject<Base>::SetLocalPostion(float x, float y) {
  this->gameObject().SetLocalPosition({x / 100.0f, y / 100.0f, 0});
}

template <class Base>
void DisplayObject<Base>::rotation(float value) {
  _rotation = value;
  SetFlashRotation();
}

template <class Base>
void DisplayObject<Base>::SetFlashRotation() {
  // The field keeps the NaN, so rotation() returns it, while the object stays at its last angle.
  if (std::isnan(_rotation)) {
    std::ostringstream line;
    line << "is Nan============" << _rotation;
    engine::Log::Write(line.str());
    return;
  }
  this->gameObject().SetRotation(-_rotation);
}

template <class Base>
void DisplayObject<Base>::alpha(float value) {
  _alpha = value;
  alphaTo(&this->gameObject(), value);
}

template <class Base>
void DisplayObject<Base>::alphaTo(engine::SceneObject* target, float a) {
  if (!target) return;
  // The walk changes materials alone: a child with its own display component keeps its old _alpha.
  for (size_t i = 0; i < target->childCount(); ++i) alphaTo(target->child(i), a);
  if (engine::SpriteRenderer* r = target->renderer()) r->materialColor = {1, 1, 1, a};
}

template <class Base>
void DisplayObject<Base>::visible(bool value) {
  engine::BoxCollider2D* collider = this->gameObject().collider();
  if (value) {
    // Showing goes to full opacity, so an alpha of 0.5 set earlier is lost; the collider is
    // enabled even when alpha was already 1.
    if (_alpha != 1) {
      _alpha = 1;
      alphaTo(&this->gameObject(), 1);
    }
    if (collider) collider->enabled = true;
    return;
  }
  if (_alpha == 0) return;
  _alpha = 0;
  alphaTo(&this->gameObject(), 0);
  if (collider) collider->enabled = false;
}

template <class Base>
float DisplayObject<Base>::scale() const {
  return this->gameObject().localScale().x;
}

template <class Base>
void DisplayObject<Base>::scale(float value) {
  this->gameObject().SetLocalScale({value, value, value});
}

template <class Base>
void DisplayObject<Base>::onEnterFrame(const std::string& updateHandle,
                                       engine::ParamsPtr updatePara) {
  // Zero makes the next DoEnterEvent start the clock, so the first interval is measured from that
  // step and not from an earlier callback.
  LastTime = 0;
  UpdateHandle = updateHandle;
  UpdatePara = std::move(updatePara);
  Runing = true;
}

template <class Base>
void DisplayObject<Base>::RemoveEnterFrame() {
  Runing = false;
  UpdateHandle.clear();
  UpdatePara.reset();
}

template <class Base>
void DisplayObject<Base>::DoEnterEvent() {
  const double now = engine::Clock::Now();
  if (LastTime == 0) LastTime = now;
  // The slack keeps frame sums that land a hair short of the interval from skipping a frame.
  if (now - LastTime + engine::kTimeEpsilon < DalayTime) return;
  // The clock restarts from now, so a long frame makes one call and missed intervals are not made
  // up.
  LastTime = now;
  // The called method may replace or remove the callback: call with copies.
  const std::string handle = UpdateHandle;
  const engine::ParamsPtr para = UpdatePara;
  const engine::Value arg = para ? engine::Value(para) : engine::Value();
  if (!para || !para->Has("target")) {
    this->gameObject().Call(handle, arg);
    return;
  }
  engine::SceneObject* target = para->Get("target").AsObject().get();
  if (!target) {
    engine::Log::Write("DoEnterEvent: the target of \"" + handle + "\" on \"" +
                       this->gameObject().name() + "\" is gone");
    return;
  }
  target->Call(handle, arg);
}

template <class Base>
void DisplayObject<Base>::Dispose() {
  RemoveEnterFrame();
  this->gameObject().Destroy();
}

template <class Base>
void DisplayObject<Base>::Update() {
  if (Runing && !PauseRuning) DoEnterEvent();
}

// The member bodies live in this source file, so each base in use needs its instantiation here;
// another base would fail to link without one.
template class DisplayObject<EventDispatcher>;
template class DisplayObject<engine::Component>;
