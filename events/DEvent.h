#pragma once
#include <string>

#include "events/EventPayload.h"

// The payload of a drag on a button: the touch position in world units.
class DEvent : public EventPayload {
 public:
  inline static const std::string EVENT_MOUSE_DRAG_UP{"mouse_draging"};

  DEvent(float xx, float yy) : xx(xx), yy(yy) {}

  float xx;
  float yy;
};
