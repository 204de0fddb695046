#pragma once

namespace engine {

// For bench/startup: with PAIRLINK_FIRST_FRAME_PROBE set, the wall-clock time of the first frame
// shown (presented in a window, or run headless) goes to stderr once, as "first frame at S.N", to
// be set against the time the program was started. With PAIRLINK_STARTUP_STEPS set too, each
// step of the start-up before it goes there as "step WHAT at S.N", to see where the time goes.
class StartupProbe {
 public:
  static void FirstFrame();
  static void Step(const char* what);
};

}  // namespace engine
