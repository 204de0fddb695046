#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DisplayWatchdog.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// A display that took the connection and has not answered by then is not going to.
constexpr double kDisplayDeadline = 5;

// The GL_RENDERER string of the current GL context; empty when there is none.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // glGetString answers only with a current context. A renderer that does not use GL leaves none,
  // and the name is then empty.
  const unsigned char* name = get && SDL_GL_GetCurrentContext() ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// Searches the lower-cased name for each entry, so "Mesa LLVMpipe" matches llvmpipe. An empty name
// matches nothing and answers false, which lets a renderer without GL pass as accelerated.
bool Window::SoftwareRasterizer(const std::string& glRenderer) {
  std::string name = glRenderer;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer",
                           "microsoft basic render driver", "apple software renderer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

bool Window::HasGpuDevice(const std::string& devFolder) {
  std::error_code ec;
  // rfind(..., 0) == 0 is a prefix test: renderD128 and card0 count, by-path does not. Passing ec
  // makes a missing dri folder an empty loop instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(devFolder + "/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0 ||
        e.path().filename().string().rfind("card", 0) == 0)
      return true;
  return std::filesystem::exists(devFolder + "/nvidia0", ec);
}

std::unique_ptr<Window> Window::Open(const std::string& title, int screenW, int screenH,
                                     std::string* why) {
  auto fail = [why](const std::string& reason) {
    Log::Write("Window: " + reason);
    if (why) *why = reason;
    return nullptr;
  };
#ifndef __EMSCRIPTEN__
  // Opening the display and the window waits on the display's answers.
  const char* display = std::getenv("DISPLAY");
  std::optional<DisplayWatchdog> watchdog;
  watchdog.emplace(kDisplayDeadline, "Window: the display \"" +
                                         std::string(display ? display : "") +
                                         "\" did not answer within 5 s");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display: ") + SDL_GetError());
  // With no display SDL falls back to drivers that show nothing, and the game would run unseen.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("no display (DISPLAY and WAYLAND_DISPLAY name none that can be opened)");
  }
  // Mouse and touch are handled apart; SDL's copies of one as the other would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  float scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    scale = std::min(usable.w * 0.95f / screenW, usable.h * 0.92f / screenH);
  int w = std::max(1, int(screenW * scale)), h = std::max(1, int(screenH * scale));
#ifdef __EMSCRIPTEN__
  // The page's style sizes the canvas to the viewport; SDL follows it and its pixel ratio.
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS &&
      cssW >= 1 && cssH >= 1)
    w = int(cssW), h = int(cssH);
#endif

  std::unique_ptr<Window> win(new Window());
  win->screenW_ = screenW, win->screenH_ = screenH;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // Its renderer is WebGL's: opened for it at once, as SDL would otherwise open the canvas again
  // for it (each time a new drawing buffer).
  flags |= SDL_WINDOW_OPENGL;
#endif
  win->window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
  // PAIRLINK_GL_WINDOW keeps any GL renderer, even a software one (to compare the two).
  const bool anyGl = std::getenv("PAIRLINK_GL_WINDOW") != nullptr;
#ifdef __EMSCRIPTEN__
  // WebGL is the page's GPU, whatever draws it underneath.
  const bool software = false;
  const bool webgl = true;
#else
  const bool software =
      std::getenv("PAIRLINK_SOFTWARE_WINDOW") || (!anyGl && !HasGpuDevice("/dev"));
  const bool webgl = false;
#endif
  if (!software) {
    win->renderer_ =
        SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    win->accelerated_ = win->renderer_ && SDL_GetRendererInfo(win->renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_ACCELERATED) &&
                        (anyGl || webgl || !SoftwareRasterizer(GlRendererName()));
    if (win->renderer_ && !win->accelerated_)
      Log::Write("Window: GL draws in software here (" + GlRendererName() +
                 "), so the window draws without GL");
    if (win->renderer_ && !win->accelerated_) {
      SDL_DestroyRenderer(win->renderer_);
      win->renderer_ = nullptr;
    }
  }
  if (!win->accelerated_) {
    // SDL would show a software picture through a GL texture on X11; straight to the window
    // is faster and loads no GL at all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    win->renderer_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!win->renderer_) return fail(std::string("no renderer for the window: ") + SDL_GetError());
  if (!win->accelerated_) {
    win->texture_ = SDL_CreateTexture(win->renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, screenW, screenH);
    if (win->texture_) SDL_SetTextureScaleMode(win->texture_, SDL_ScaleModeLinear);
  }
  return win;
}

// Goes from the dependent to its owner: destroying a renderer also frees its textures, so texture_
// must go first.
Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox Window::letterbox() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (stretched_) return {0, 0, float(w), float(h)};
  return Letterbox::Fit(float(w), float(h), screenW_, screenH_);
}

void Window::Refit(const Camera& camera) {
  int ow = 0, oh = 0;
  if (!accelerated_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
    return;
  // The game lays its screens out once, for the screen it starts on, so a new shape cannot move
  // them: only the camera's kind of fit carries over.
  const bool stretch = std::abs(camera.aspect * float(screenH_) / float(screenW_) - 1) > 1e-3f;
  if (stretch == stretched_ && ow == fittedW_ && oh == fittedH_) return;
  stretched_ = stretch, fittedW_ = ow, fittedH_ = oh;
  if (stretch) {
    // No logical size: SDL keeps the shape with one. Mouse events then come in window points.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetScale(renderer_, float(ow) / float(screenW_), float(oh) / float(screenH_));
  } else {
    SDL_RenderSetLogicalSize(renderer_, screenW_, screenH_);
  }
  needsPresent_ = true;
}

std::unique_ptr<Renderer> Window::SceneRenderer() {
  if (accelerated_) return std::make_unique<Renderer>(renderer_, screenW_, screenH_);
  return std::make_unique<Renderer>(screenW_, screenH_);
}

void Window::Present(SDL_Surface* picture) {
  if (!picture) {
    needsPresent_ = false;
    return;
  }
  if (!texture_) return;
  SDL_LockSurface(picture);
  SDL_UpdateTexture(texture_, nullptr, picture->pixels, picture->pitch);
  SDL_UnlockSurface(picture);
  // The copy needs output pixels, while letterbox() works in window coordinates. On a high-DPI
  // display an 800 x 600 window may have 1600 x 1200 pixels.
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  Letterbox box = Letterbox::Fit(float(ow), float(oh), screenW_, screenH_);
  SDL_FRect dst{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  needsPresent_ = false;
}

bool Window::PumpEvents(Scene& scene) {
#ifdef __EMSCRIPTEN__
  Refit(scene.camera());
#endif
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  Letterbox box = letterbox();
  if (accelerated_) {
    // With a logical size set, SDL gives mouse events in it: the screen's own pixels.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (lw > 0 && lh > 0) {
      w = lw, h = lh;
      box = Letterbox::Fit(float(w), float(h), screenW_, screenH_);
    }
  }
  bool open = true;
  hadInput_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type != SDL_MOUSEMOTION || e.motion.state != 0) hadInput_ = true;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
         e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
         e.window.event == SDL_WINDOWEVENT_RESTORED))
      needsPresent_ = true;
    if (!input_.Handle(e, scene, box, {float(w), float(h)})) open = false;
  }
  return open;
}

void Window::WaitForEvent(double seconds) {
  if (seconds > 0) SDL_WaitEventTimeout(nullptr, int(seconds * 1000 + 0.5));
}

}  // namespace engine
