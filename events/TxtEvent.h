#pragma once
#include <string>
#include <utility>

#include "events/EventPayload.h"

// The payload of a loaded text.
class TxtEvent : public EventPayload {
 public:
  explicit TxtEvent(std::string txt) : txt(std::move(txt)) {}

  std::string txt;
};
