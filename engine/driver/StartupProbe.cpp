/*
 * Writes start-up times to stderr when environment variables ask for them; the first frame closes
 * the probe, after which steps are silent too.
 */
#include "engine/driver/StartupProbe.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

bool g_shown = false;

void Say(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s at %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

void StartupProbe::FirstFrame() {
  // Read once, at the first call; later changes to the environment have no effect.
  static const bool wanted = std::getenv("PAIRLINK_FIRST_FRAME_PROBE") != nullptr;
  if (!wanted || g_shown) return;
  g_shown = true;
  Say("first frame");
}

void StartupProbe::Step(const char* what) {
  static const bool wanted =
      std::getenv("PAIRLINK_FIRST_FRAME_PROBE") && std::getenv("PAIRLINK_STARTUP_STEPS");
  if (!wanted || g_shown) return;
  char line[96];
  // Longer names are cut to fit the buffer.
  std::snprintf(line, sizeof line, "step %s", what);
  Say(line);
}

}  // namespace engine
