// The floor any SDL game pays at start-up: open a window, present one frame of one colour, say
// when (as pairlink's first-frame probe does), then wait to be stopped. With "software" as third
// argument it draws with SDL's software renderer straight into the window (no GL loaded).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 480, h = argc > 2 ? std::atoi(argv[2]) : 800;
  const bool software = argc > 3 && std::strcmp(argv[3], "software") == 0;
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("min_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 127, 212, 255, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
               now.tv_nsec);
  for (bool open = true; open;) {
    SDL_Event e;
    while (SDL_WaitEventTimeout(&e, 100))
      if (e.type == SDL_QUIT) open = false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
