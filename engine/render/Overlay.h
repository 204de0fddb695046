#pragma once
#include <string>

namespace engine {

// A short message shown over the game that goes away by itself and never takes touches. The
// renderer draws ToastText() while it is not empty; the phone-side stand-in sets it.
class Overlay {
 public:
  // Shows text for the given seconds of engine time, replacing any toast on screen.
  static void SetToast(const std::string& text, double seconds);
  // The toast on screen, or empty when there is none or its time is over.
  static std::string ToastText();
  // Seconds of engine time the toast stays on screen; 0 when there is none.
  static double ToastRemaining();
  // Removes the toast.
  static void Reset();
};

}  // namespace engine
