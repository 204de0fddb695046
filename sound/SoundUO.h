#pragma once

// One sound inside its no-repeat window.
class SoundUO {
 public:
  // Sound number.
  int id = 0;
  // Engine clock (seconds) at which it was played.
  float lastTime = 0;
  // Length of its no-repeat window in seconds.
  float waitTime = 0;
};
