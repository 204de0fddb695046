#pragma once

// What the level countdown asks of the game screen. The game screen mixes this into its own
// component; the countdown keeps a handle to that component and casts.
class TimerHost {
 public:
  virtual ~TimerHost() = default;

  // The countdown found no time left.
  virtual void timeOutHandle() = 0;
};
