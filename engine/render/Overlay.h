#pragma once
#include <string>

namespace engine {

// A short message shown over the game that goes away by itself and never takes touches. The
// renderer draws ToastText() while it is not empty; the phone-side stand-in sets toasts, the
// engine sets notices (saved data that cannot be kept, say).
class Overlay {
 public:
  // Shows text for the given seconds of engine time, replacing any toast on screen.
  static void SetToast(const std::string& text, double seconds);
  // Shows text for the given seconds of engine time while no toast is on screen: a toast hides
  // it and it shows on after, so the player sees it for the whole time. Replaces an earlier notice.
  static void SetNotice(const std::string& text, double seconds);
  // The toast on screen, else the notice, else empty.
  static std::string ToastText();
  // Seconds of engine time the toast stays on screen; 0 when there is none.
  static double ToastRemaining();
  // Removes the toast and the notice.
  static void Reset();
};

}  // namespace engine
