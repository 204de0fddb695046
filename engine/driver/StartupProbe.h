#pragma once

namespace engine {

// For bench/startup: with PAIRLINK_FIRST_FRAME_PROBE set, the wall-clock time of the first frame
// shown (presented in a window, or run headless) goes to stderr once, as "first frame at S.N", to
// be set against the time the program was started.
class StartupProbe {
 public:
  static void FirstFrame();
};

}  // namespace engine
