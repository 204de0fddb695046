// Links the page's helpers in (engine/platform/web/library.js) before main runs.
extern "C" void pairlink_web_start();

namespace {
struct Start {
  Start() { pairlink_web_start(); }
} g_start;
}  // namespace
