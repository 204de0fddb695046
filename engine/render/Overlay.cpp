#include "engine/render/Overlay.h"

#include "engine/core/Clock.h"

namespace engine {
namespace {
std::string g_text;
double g_until = 0;
}  // namespace

void Overlay::SetToast(const std::string& text, double seconds) {
  g_text = text;
  g_until = Clock::Now() + seconds;
}

std::string Overlay::ToastText() { return ToastRemaining() > 0 ? g_text : std::string(); }

double Overlay::ToastRemaining() {
  if (g_text.empty()) return 0;
  double left = g_until - Clock::Now();
  return left > kTimeEpsilon ? left : 0;
}

void Overlay::Reset() {
  g_text.clear();
  g_until = 0;
}

}  // namespace engine
