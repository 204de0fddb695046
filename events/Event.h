#pragma once
#include <string>

// Names under which handlers register for button releases.
class Event {
 public:
  inline static const std::string EVENT_MOUSE_UP{"mouse_up"};
};
