#pragma once
#include "events/EventPayload.h"

// The payload of a finished score flight: the score that flew.
class FlyEvent : public EventPayload {
 public:
  explicit FlyEvent(int score) : Score(score) {}

  int Score;
};
