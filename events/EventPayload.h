#pragma once
#include <memory>

// Base of every event payload, so a data handler can ask which kind it was given.
class EventPayload {
 public:
  virtual ~EventPayload() = default;
};

// The payload a dispatch carries; shared so a handler may keep it after the dispatch.
using EventData = std::shared_ptr<EventPayload>;
