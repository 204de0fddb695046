/*
 * Reports start-up timing, as performance marks in a page and as stderr lines when the environment
 * asks for them. Once FirstFrame has reported on one of these outputs, both methods stay quiet
 * there.
 */
#include "engine/driver/StartupProbe.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

bool g_shown = false;
#ifdef __EMSCRIPTEN__
bool g_marked = false;  // the first frame's mark is set
#endif

void Say(const char* what) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Nanoseconds are padded to nine digits, so 5 ms past the second prints as .005000000.
  std::fprintf(stderr, "%s at %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

void StartupProbe::FirstFrame() {
#ifdef __EMSCRIPTEN__
  // A page has no stderr to watch: bench/web reads this mark instead.
  if (!g_marked) {
    g_marked = true;
    EM_ASM(performance.mark('pairlink-first-frame'));
  }
#endif
  static const bool wanted = std::getenv("PAIRLINK_FIRST_FRAME_PROBE") != nullptr;
  if (!wanted || g_shown) return;
  g_shown = true;
  Say("first frame");
}

void StartupProbe::Step(const char* what) {
#ifdef __EMSCRIPTEN__
  if (!g_marked) EM_ASM({ performance.mark('pairlink-' + UTF8ToString($0)); }, what);
#endif
  static const bool wanted =
      std::getenv("PAIRLINK_FIRST_FRAME_PROBE") && std::getenv("PAIRLINK_STARTUP_STEPS");
  if (!wanted || g_shown) return;
  // snprintf cuts what does not fit: 96 bytes less "step " and the terminator leave 90 for what.
  char line[96];
  std::snprintf(line, sizeof line, "step %s", what);
  Say(line);
}

}  // namespace engine
