#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Clock.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Scene.h"

// Until the game screens exist, the program runs the headless frame loop for a few seconds.
int main(int argc, char** argv) {
  engine::Scene scene;
  engine::HeadlessRunner runner(scene, 1.0 / 60.0);
  runner.RunFor(1.0);
  std::printf("pairlink: headless frame loop ran %lld frames, %.3f s of engine time\n",
              static_cast<long long>(engine::Clock::Frame()), engine::Clock::Now());
  return 0;
}
