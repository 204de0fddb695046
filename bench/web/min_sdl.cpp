// The browser's floor for an SDL page: open the canvas, present one frame of one colour through
// SDL's default renderer (WebGL), mark it as the game marks its first frame, then idle in the
// browser's frame loop. Built and served as the game is (bench/web/build-min.sh).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {
SDL_Renderer* g_renderer = nullptr;
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int w = 390, h = 844;
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == 0 && cssW > 0) {
    const double ratio = emscripten_get_device_pixel_ratio();
    w = static_cast<int>(cssW * ratio);
    h = static_cast<int>(cssH * ratio);
  }
  SDL_Window* window = SDL_CreateWindow("min_sdl", 0, 0, w, h, SDL_WINDOW_SHOWN);
  g_renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!g_renderer) return 1;
  SDL_SetRenderDrawColor(g_renderer, 127, 212, 255, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderPresent(g_renderer);
  EM_ASM(performance.mark('pairlink-first-frame'));
  emscripten_set_main_loop([] {}, 0, 1);
  return 0;
}
