#include <gtest/gtest.h>

#include "common/CleanState.h"
#include "engine/core/Clock.h"
#include "engine/render/Overlay.h"

using engine::Clock;
using engine::Overlay;

namespace {

// A notice the engine sets at start-up must not be lost under the toasts that follow at once
// (the sign-in reward's message, say): it waits them out and then shows for its whole time.
TEST(Overlay, ANoticeWaitsOutTheToastsOverItAndShowsForItsWholeTime) {
  ResetAllState();
  Overlay::SetNotice("Progress cannot be saved", 4);
  Clock::Advance(1);
  Overlay::SetToast("You got 3 gems", 3);
  struct Step {
    double advance;
    const char* shown;
  } steps[] = {
      {0.5, "You got 3 gems"},            // 1.5 s: the toast hides the notice, 1 s of it spent
      {3.0, "Progress cannot be saved"},  // 4.5 s: the toast went at 4 s, 3 s of the notice due
      {0.0, "second toast"},              // 4.5 s: another toast; 2.5 s of the notice due
      {1.0, "Progress cannot be saved"},  // 5.5 s
      {2.4, "Progress cannot be saved"},  // 7.9 s
      {0.2, ""},                          // 8.1 s
  };
  for (const Step& s : steps) {
    Clock::Advance(s.advance);
    if (s.advance == 0) Overlay::SetToast("second toast", 1);
    EXPECT_EQ(Overlay::ToastText(), s.shown) << "at " << Clock::Now();
  }
}

}  // namespace
