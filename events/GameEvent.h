#pragma once
#include <string>

// Names of the game's own events.
class GameEvent {
 public:
  // A flying score reached the counter; the payload is a FlyEvent.
  inline static const std::string FLY_SCORE_END{"flyscoreend"};
};
