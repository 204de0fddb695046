#include "engine/core/Clock.h"

#include <cmath>

namespace engine {
namespace {
int64_t g_micros = 0;
int64_t g_delta = 0;
int64_t g_frame = 0;
bool g_paused = false;
}  // namespace

double Clock::Now() { return g_micros / 1e6; }
double Clock::Delta() { return g_delta / 1e6; }
int64_t Clock::Frame() { return g_frame; }
bool Clock::Paused() { return g_paused; }
void Clock::SetPaused(bool paused) { g_paused = paused; }

void Clock::Advance(double seconds) {
  ++g_frame;
  g_delta = g_paused ? 0 : std::llround(seconds * 1e6);
  g_micros += g_delta;
}

void Clock::Reset() {
  g_micros = g_delta = g_frame = 0;
  g_paused = false;
}

}  // namespace engine
