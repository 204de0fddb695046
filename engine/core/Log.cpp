#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<std::string>& Buffer() {
  static std::vector<std::string> lines;
  return lines;
}
bool g_echo = true;
}  // namespace

void Log::Write(const std::string& line) {
  // A long headless run must not grow without bound when nobody takes the lines.
  auto& lines = Buffer();
  if (lines.size() >= 10000) lines.erase(lines.begin(), lines.begin() + 5000);
  lines.push_back(line);
  if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Take() {
  std::vector<std::string> out;
  out.swap(Buffer());
  return out;
}

const std::vector<std::string>& Log::Peek() { return Buffer(); }
void Log::SetEcho(bool echo) { g_echo = echo; }
void Log::Reset() { Buffer().clear(); }

}  // namespace engine
