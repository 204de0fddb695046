/*
 * Keeps two measures of time, both moved by Advance: whole microseconds, which stop while paused,
 * and frames grouped into runs of one step, which go on regardless. Now and Delta read the first,
 * Elapsed the second.
 */
#include "engine/core/Clock.h"

#include <cmath>

#include "engine/core/Services.h"

namespace engine {
namespace {
struct Time {
  int64_t micros = 0;
  int64_t delta = 0;
  int64_t frame = 0;
  bool paused = false;
  // The run of frames of one step that goes on: where it started and its step.
  int64_t runFrame = 0;
  double runStart = 0;
  double runStep = 0;
};
const Service<Time> g_time;
}  // namespace

double Clock::Now() { return g_time.get().micros / 1e6; }
double Clock::Delta() { return g_time.get().delta / 1e6; }
int64_t Clock::Frame() { return g_time.get().frame; }
double Clock::Elapsed() {
  const Time& t = g_time.get();
  return t.runStart + double(t.frame - t.runFrame) * t.runStep;
}
bool Clock::Paused() { return g_time.get().paused; }
void Clock::SetPaused(bool paused) { g_time.get().paused = paused; }

void Clock::Advance(double seconds) {
  Time& t = g_time.get();
  if (seconds != t.runStep) {
    // Must come first, as Elapsed still needs the old run: after 10 frames of 0.02, a step of 0.05
    // starts its run at 0.2.
    t.runStart = Elapsed();
    t.runFrame = t.frame;
    t.runStep = seconds;
  }
  ++t.frame;
  t.delta = t.paused ? 0 : std::llround(seconds * 1e6);
  t.micros += t.delta;
}

void Clock::Reset() { g_time.get() = Time{}; }

}  // namespace engine
