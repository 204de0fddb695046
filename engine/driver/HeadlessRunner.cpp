/*
 * Steps a scene until a span of engine time has passed, or through a whole tap.
 */
#include "engine/driver/HeadlessRunner.h"

#include "engine/core/Clock.h"

namespace engine {

void HeadlessRunner::RunFor(double seconds) {
  // The epsilon absorbs rounding in summed steps.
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
