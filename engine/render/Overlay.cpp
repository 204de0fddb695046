#include "engine/render/Overlay.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace engine {
namespace {
std::string g_text;
double g_until = 0;
std::string g_notice;
double g_noticeLeft = 0;  // seconds on screen still due, counted from g_noticeFrom
double g_noticeFrom = 0;  // when the notice shows (again): once the toast over it has gone
}  // namespace

void Overlay::SetToast(const std::string& text, double seconds) {
  const double now = Clock::Now();
  // The time the notice was on screen until now is spent; the rest waits for this toast to go.
  if (!g_notice.empty() && now > g_noticeFrom) g_noticeLeft -= now - g_noticeFrom;
  g_noticeFrom = std::max(g_noticeFrom, now + seconds);
  g_text = text;
  g_until = now + seconds;
}

void Overlay::SetNotice(const std::string& text, double seconds) {
  g_notice = text;
  g_noticeLeft = seconds;
  g_noticeFrom = std::max(Clock::Now(), ToastRemaining() > 0 ? g_until : 0.0);
}

std::string Overlay::ToastText() {
  if (ToastRemaining() > 0) return g_text;
  if (!g_notice.empty() && Clock::Now() - g_noticeFrom + kTimeEpsilon < g_noticeLeft)
    return g_notice;
  return "";
}

double Overlay::ToastRemaining() {
  if (g_text.empty()) return 0;
  double left = g_until - Clock::Now();
  return left > kTimeEpsilon ? left : 0;
}

void Overlay::Reset() {
  g_text.clear();
  g_until = 0;
  g_notice.clear();
  g_noticeLeft = g_noticeFrom = 0;
}

}  // namespace engine
