#include "engine/driver/FrameLoop.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/driver/StartupProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {
constexpr double kFramePeriod = 1.0 / 60;
// A stall (a dragged window, a debugger) must not jump the game ahead.
constexpr double kLongestFrame = 0.1;

double Seconds(uint64_t ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

}  // namespace

FrameLoop::FrameLoop(Scene& scene, double step) : scene_(scene), step_(step) {}

FrameLoop::FrameLoop(Scene& scene, Window& window, Renderer& renderer, double fixedStep)
    : scene_(scene), window_(&window), renderer_(&renderer), step_(fixedStep) {}

void FrameLoop::Run() {
  if (window_) last_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  // A page must give the browser back its thread: one turn per animation frame, and Run never
  // returns (what the loop uses must outlive the caller's stack).
  if (window_) {
    emscripten_set_main_loop_arg(
        [](void* self) {
          auto* loop = static_cast<FrameLoop*>(self);
          if (loop->Turn()) return;
          emscripten_cancel_main_loop();
          if (loop->end_) loop->end_();
        },
        this, 0, 1);
    return;
  }
#endif
  while (Turn()) {
  }
  if (end_) end_();
}

bool FrameLoop::Turn() {
  if (window_ && !window_->PumpEvents(scene_)) return false;
  const double dt = NextStep();
  if (before_ && !before_()) return false;
  scene_.Frame(dt);
  const bool more = !after_ || after_();
  if (!window_) {
    StartupProbe::FirstFrame();
    return more;
  }
  Present();
  StartupProbe::FirstFrame();
#ifndef __EMSCRIPTEN__  // the browser paces the turns
  const double spent = Seconds(SDL_GetPerformanceCounter() - turnStart_);
  if (spent < kFramePeriod) SDL_Delay(Uint32((kFramePeriod - spent) * 1000));
#endif
  return more;
}

double FrameLoop::NextStep() {
  if (!window_) return step_;
  turnStart_ = SDL_GetPerformanceCounter();
  if (last_ == 0) last_ = turnStart_;
  const double wall = std::min(kLongestFrame, Seconds(turnStart_ - last_));
  last_ = turnStart_;
  return step_ > 0 ? step_ : wall;
}

void FrameLoop::Present() {
  const uint64_t look = renderer_->Look(scene_);
  if (presented_ && look == shown_ && !window_->needsPresent()) return;
  StartupProbe::Step("frame");
  renderer_->Draw(scene_);
  StartupProbe::Step("drawn");
  window_->Present(renderer_->surface());
  shown_ = look;
  presented_ = true;
}

void FrameLoop::ShowColor(Color c) {
  if (!window_) return;
  if (renderer_->presents()) {
    renderer_->ShowColor(c);
    window_->Present(nullptr);
    return;
  }
  SDL_Surface* picture = renderer_->surface();
  if (!picture) return;
  SDL_FillRect(picture, nullptr,
               SDL_MapRGB(picture->format, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255)));
  window_->Present(picture);
}

}  // namespace engine
