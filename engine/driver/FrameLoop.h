#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class Renderer;
class Window;

// The program's frame loop, one for the window and the headless runs. Each turn: the window's
// events (in a window), the program's before-frame step, one scene frame, the after-frame step,
// then, in a window, drawing and presenting when the picture changed (an idle menu or a paused
// game costs no drawing). Between turns a window waits out the rest of a 60 Hz frame, or, once
// the picture has stood still for half a second, sleeps until input comes, the next timed
// routine is due or a quarter second has passed (a paused game wakes 4 times a second, not 60).
class FrameLoop {
 public:
  // Answers false to end the loop.
  using Step = std::function<bool()>;
  // A window's frame steps are whole parts of a second of this size: a recording writes them and
  // its replay runs them as they were, and a steady 60 Hz (4 parts) or 30 Hz writes one run.
  static constexpr int kWallStepsPerSecond = 240;

  // Headless: every frame is `step` seconds of engine time, run as fast as it goes.
  FrameLoop(Scene& scene, double step);
  // In a window: every frame is the wall time since the last one (at most 0.1 s) in whole
  // kWallStepsPerSecond parts of a second, the rest carried to the next frame, or `fixedStep`
  // seconds when it is above 0.
  FrameLoop(Scene& scene, Window& window, Renderer& renderer, double fixedStep = 0);

  // Called before every frame; false ends the loop before that frame.
  void SetBeforeFrame(Step step) { before_ = std::move(step); }
  // Called after every frame (before it is drawn); false ends the loop after that frame.
  void SetAfterFrame(Step step) { after_ = std::move(step); }
  // Called once when the loop ends, before Run returns (in a page, where Run returns at once,
  // when the last turn is over).
  void SetAtEnd(std::function<void()> end) { end_ = std::move(end); }

  // Runs turns until a step answers false or the window is closed, waiting between them.
  void Run();
  // From now on every frame is step seconds (a recorded session); 0 for the wall time again.
  void SetFixedStep(double step) { step_ = step; }
  // One turn, with no waiting; false when the loop ends.
  bool Turn();
  // In a window: the seconds to wait after this turn before the next one (0 headless, and 0
  // after a turn that held the first picture back: there is no shown frame to keep pace with).
  double NextWait() const;
  // The picture has stood still long enough for the window to sleep between turns.
  bool still() const;
  // In a window: a frame has been shown. The first waits (a few turns at most) until no active
  // component is left to start, so that it shows the page complete.
  bool presented() const { return presented_; }

  // In a window: shows the whole screen in one colour now (while the artwork is drawn).
  void ShowColor(Color c);

 private:
  // Engine seconds for the next frame.
  double NextStep();
  // Draws and shows the frame when it changed; false when nothing was shown.
  bool Present();
  // Sleeps for NextWait, woken early by input while the picture stands still.
  void Wait();

  Scene& scene_;
  Window* window_ = nullptr;
  Renderer* renderer_ = nullptr;
  double step_;
  uint64_t last_ = 0;
  uint64_t turnStart_ = 0;
  Step before_, after_;
  std::function<void()> end_;
  // What the last presented frame showed (Renderer::Look).
  uint64_t shown_ = 0;
  bool presented_ = false;
  // Turns whose picture was held back as not complete yet.
  int heldBack_ = 0;
  bool holding_ = false;  // the last turn held it back
  // Turns in a row that showed nothing new and had no input.
  int stillTurns_ = 0;
  // The longest wall time the next frame may take as engine time: more after a long sleep.
  double longest_ = 0;
  // Wall seconds not given to a frame yet (under half a part).
  double carry_ = 0;
};

}  // namespace engine
