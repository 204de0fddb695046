#include "engine/driver/StartupProbe.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

void StartupProbe::FirstFrame() {
  static const bool wanted = std::getenv("PAIRLINK_FIRST_FRAME_PROBE") != nullptr;
  static bool done = false;
  if (!wanted || done) return;
  done = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}

}  // namespace engine
