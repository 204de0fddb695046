#include "engine/render/Overlay.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Services.h"

namespace engine {
namespace {
struct Shown {
  std::string text;
  double until = 0;
  std::string notice;
  double noticeLeft = 0;  // seconds on screen still due, counted from noticeFrom
  double noticeFrom = 0;  // when the notice shows (again): once the toast over it has gone
};
const Service<Shown> g_shown;
}  // namespace

void Overlay::SetToast(const std::string& text, double seconds) {
  Shown& s = g_shown.get();
  const double now = Clock::Now();
  // The time the notice was on screen until now is spent; the rest waits for this toast to go.
  if (!s.notice.empty() && now > s.noticeFrom) s.noticeLeft -= now - s.noticeFrom;
  s.noticeFrom = std::max(s.noticeFrom, now + seconds);
  s.text = text;
  s.until = now + seconds;
}

void Overlay::SetNotice(const std::string& text, double seconds) {
  Shown& s = g_shown.get();
  s.notice = text;
  s.noticeLeft = seconds;
  s.noticeFrom = std::max(Clock::Now(), ToastRemaining() > 0 ? s.until : 0.0);
}

std::string Overlay::ToastText() {
  const Shown& s = g_shown.get();
  if (ToastRemaining() > 0) return s.text;
  if (!s.notice.empty() && Clock::Now() - s.noticeFrom + kTimeEpsilon < s.noticeLeft)
    return s.notice;
  return "";
}

double Overlay::ToastRemaining() {
  const Shown& s = g_shown.get();
  if (s.text.empty()) return 0;
  double left = s.until - Clock::Now();
  return left > kTimeEpsilon ? left : 0;
}

void Overlay::Reset() { g_shown.get() = Shown{}; }

}  // namespace engine
