#pragma once
#include "display/DisplayObject.h"
#include "engine/core/MethodTable.h"
#include "events/EventDispatcher.h"

// The display base of everything that also dispatches and receives events: pages, windows,
// tiles, effects, sound players. See DisplayObject for the Flash-style members.
class Sprite : public DisplayObject<EventDispatcher> {
 public:
  // Sets DalayTime 0.018 and alpha 1; a subclass's constructor may set another DalayTime.
  Sprite() = default;

  // Design x without moving the object.
  float X() const { return _x; }
  void X(float value) { _x = value; }
  // Design y without moving the object.
  float Y() const { return _y; }
  void Y(float value) { _y = value; }

  // The methods Sprite publishes for calls by name (none); subclasses build on it.
  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
