#pragma once

class PlayLoop;

// A component that holds a play loop: the game screen. Tiles and the hammer keep a handle to the
// component and reach the loop through it, so a gone screen reads as none.
class PlayHolder {
 public:
  virtual ~PlayHolder() = default;

  // The play of the current level.
  virtual PlayLoop& Play() = 0;
};
