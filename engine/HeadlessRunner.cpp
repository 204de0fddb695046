/*
 * Steps frames until enough clock time has passed, and plays a tap as press and release, each
 * followed by a frame.
 */
#include "engine/HeadlessRunner.h"

#include "engine/Clock.h"

namespace engine {

void HeadlessRunner::RunFor(double seconds) {
  // The epsilon keeps rounding from adding a frame; the loop runs one frame even for zero seconds.
  double end = Clock::Now() + seconds - kTimeEpsilon;
  do {
    Frame();
  } while (!Clock::Paused() && Clock::Now() < end);
}

void HeadlessRunner::Tap(Vec2 world) {
  Press(world);
  Frame();
  Release(world);
  Frame();
}

}  // namespace engine
