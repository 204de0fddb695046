#include "engine/driver/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/driver/StartupProbe.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/web/Web.h"

namespace engine {
namespace {
constexpr double kFramePeriod = 1.0 / 60;
// A stall (a dragged window, a debugger) must not jump the game ahead.
constexpr double kLongestFrame = 0.1;
// A picture unchanged for this many turns (half a second) with no input is taken as still:
// whatever runs behind it (a paused game's timers, a menu waiting) shows nothing new.
constexpr int kStillTurns = 30;
// The longest sleep of a still window: what the loop cannot see coming (a game timer that is not
// a routine) is seen at most this late; a web reply, which only a turn collects, at most
// kStillWaitOnWire late.
constexpr double kStillWait = 0.5;
constexpr double kStillWaitOnWire = 0.25;
// Turns the first picture may be held back while components are left to start.
constexpr int kMostHeldBack = 5;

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
          bool more = loop->Turn();
          // A turn that held its picture back showed nothing: the next one need not wait for
          // the browser's next frame.
          while (more && loop->holding_) more = loop->Turn();
          if (more) return;
          emscripten_cancel_main_loop();
          if (loop->end_) loop->end_();
        },
        this, 0, 1);
    return;
  }
#endif
  while (Turn()) Wait();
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
  const bool shown = Present();
  if (presented_) StartupProbe::FirstFrame();
  stillTurns_ = shown || window_->hadInput() ? 0 : std::min(stillTurns_ + 1, kStillTurns);
  // Nothing playing (or all of it held, as in the background): the sound thread may sleep too.
  Audio::Settle();
  return more;
}

bool FrameLoop::still() const {
  // A recorded session runs fixed frames: sleeping would slow its game down against the wall.
  return window_ && step_ == 0 && stillTurns_ >= kStillTurns;
}

double FrameLoop::NextWait() const {
  if (!window_ || holding_) return 0;
  double period = kFramePeriod;
  if (still()) {
    period = Web::OnWire() > 0 ? kStillWaitOnWire : kStillWait;
    const double due = scene_.NextRoutineAt() - Clock::Now();
    if (due < period) period = std::max(kFramePeriod, due);
  }
  return std::max(0.0, period - Seconds(SDL_GetPerformanceCounter() - turnStart_));
}

void FrameLoop::Wait() {
  const double wait = NextWait();
  longest_ = kLongestFrame;
  if (still()) {
    window_->WaitForEvent(wait);
    longest_ += wait;
  } else if (wait > 0) {
    SDL_Delay(Uint32(wait * 1000));
  }
}

double FrameLoop::NextStep() {
  if (!window_) return step_;
  turnStart_ = SDL_GetPerformanceCounter();
  if (last_ == 0) last_ = turnStart_;
  const double wall = std::min(std::max(longest_, kLongestFrame), Seconds(turnStart_ - last_));
  last_ = turnStart_;
  if (step_ > 0) return step_;
  const double exact = wall + carry_;
  const double step = std::round(exact * kWallStepsPerSecond) / kWallStepsPerSecond;
  carry_ = exact - step;
  return step;
}

bool FrameLoop::Present() {
  // Components made in this frame start, and make what they show, only in the next one: the
  // first picture would lack it (the menu's buttons without their labels).
  holding_ = !presented_ && scene_.HasUnstarted() && heldBack_ < kMostHeldBack;
  if (holding_) {
    ++heldBack_;
    return false;
  }
  const uint64_t look = renderer_->Look(scene_);
  if (presented_ && look == shown_ && !window_->needsPresent()) return false;
  StartupProbe::Step("frame");
  renderer_->Draw(scene_);
  StartupProbe::Step("drawn");
  window_->Present(renderer_->surface());
  shown_ = look;
  presented_ = true;
  return true;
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
