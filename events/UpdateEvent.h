#pragma once
#include <string>
#include <utility>

#include "events/EventPayload.h"

// The payload of the end of the online configuration request: "success" with type 1, or "error"
// with the server's error type.
class UpdateEvent : public EventPayload {
 public:
  UpdateEvent(std::string state, int type) : type(type), state(std::move(state)) {}

  int type;
  std::string state;
};
