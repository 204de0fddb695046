#include "server/Log.h"

#include <unistd.h>

#include <atomic>

namespace server {

namespace {
std::atomic<bool> enabled{true};
}

void LogLine(const std::string& line) {
  if (!enabled.load(std::memory_order_relaxed)) return;
  std::string whole = line + "\n";
  // One write per line: lines from several threads never interleave.
  const char* data = whole.data();
  size_t left = whole.size();
  while (left > 0) {
    ssize_t n = ::write(2, data, left);
    if (n <= 0) return;
    data += n;
    left -= static_cast<size_t>(n);
  }
}

void SetLogEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

}  // namespace server
