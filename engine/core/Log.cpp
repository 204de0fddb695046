#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Services.h"

namespace engine {
namespace {
struct Book {
  std::vector<std::string> lines;
  bool echo = false;
};
const Service<Book> g_book;
std::vector<std::string>& Buffer() { return g_book.get().lines; }
}  // namespace

void Log::Write(const std::string& line) {
  // A long headless run must not grow without bound when nobody takes the lines.
  auto& lines = Buffer();
  if (lines.size() >= 10000) lines.erase(lines.begin(), lines.begin() + 5000);
  lines.push_back(line);
  if (g_book.get().echo) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> Log::Take() {
  std::vector<std::string> out;
  out.swap(Buffer());
  return out;
}

const std::vector<std::string>& Log::Peek() { return Buffer(); }
void Log::SetEcho(bool echo) { g_book.get().echo = echo; }
void Log::Reset() { Buffer().clear(); }

}  // namespace engine
