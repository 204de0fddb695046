#pragma once
#include "display/DisplayObject.h"
#include "engine/core/Component.h"
#include "engine/core/MethodTable.h"

// The display base without an event dispatcher (idle animations, the game timer). See
// DisplayObject for the Flash-style members.
class BaseSprite : public DisplayObject<engine::Component> {
 public:
  // Sets DalayTime 0.018 and alpha 1; a subclass's constructor may set another DalayTime.
  BaseSprite() = default;

  // The methods BaseSprite publishes for calls by name (none); subclasses build on it.
  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
