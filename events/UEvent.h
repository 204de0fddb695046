#pragma once
#include <string>

// The name a button dispatches on release; the same text as Event::EVENT_MOUSE_UP, so one event.
class UEvent {
 public:
  inline static const std::string EVENT_MOUSE_UP{"mouse_up"};
};
