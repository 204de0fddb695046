// The browser's floor for an SDL page: a WebGL canvas that presents one colour every frame and
// says when its first frame is out, as pairlink's first-frame probe does.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <ctime>

namespace {
SDL_Renderer* g_renderer = nullptr;
bool g_said = false;

void Frame() {
  SDL_SetRenderDrawColor(g_renderer, 127, 212, 255, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderPresent(g_renderer);
  if (g_said) return;
  g_said = true;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "first frame at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
               now.tv_nsec);
}
}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("min", 0, 0, 390, 844, SDL_WINDOW_ALLOW_HIGHDPI);
  g_renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!g_renderer) return 1;
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
