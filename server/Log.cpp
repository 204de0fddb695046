/*
 * Writes log lines to standard error, either directly or through a background thread. While the
 * writer runs, LogLine only appends to a shared buffer under the mutex, and Run swaps that buffer
 * out and writes it unlocked. A started writer must be stopped before the process exits normally,
 * since destroying a joinable std::thread terminates the program.
 */
#include "server/Log.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace server {

namespace {

std::atomic<bool> enabled{true};

void WriteAll(const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(2, data, left);
    if (n <= 0) return;
    data += n;
    left -= static_cast<size_t>(n);
  }
}

struct Writer {
  std::mutex mutex;
  std::condition_variable wake;
  std::string pending;
  bool running = false;
  bool stopping = false;
  std::thread thread;

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      wake.wait_for(lock, std::chrono::milliseconds(50));
      std::string out;
      // Swapping under the lock and writing outside it lets callers keep appending during a slow
      // write.
      out.swap(pending);
      lock.unlock();
      WriteAll(out);
      lock.lock();
    }
  }
};

Writer& TheWriter() {
  static Writer writer;
  return writer;
}

}  // namespace

void LogLine(const std::string& line) {
  if (!enabled.load(std::memory_order_relaxed)) return;
  Writer& writer = TheWriter();
  {
    std::lock_guard lock(writer.mutex);
    if (writer.running) {
      writer.pending += line;
      writer.pending += '\n';
      // Past 65536 gathered bytes the writer is woken early instead of after its 50 ms.
      if (writer.pending.size() > (1u << 16)) writer.wake.notify_one();
      return;
    }
  }
  WriteAll(line + "\n");
}

void StartLogWriter() {
  Writer& writer = TheWriter();
  std::lock_guard lock(writer.mutex);
  if (writer.running) return;
  writer.running = true;
  writer.stopping = false;
  writer.thread = std::thread([&writer] { writer.Run(); });
}

void StopLogWriter() {
  Writer& writer = TheWriter();
  {
    std::lock_guard lock(writer.mutex);
    if (!writer.running) return;
    writer.stopping = true;
    writer.wake.notify_one();
  }
  writer.thread.join();
  std::lock_guard lock(writer.mutex);
  writer.running = false;
  // Lines that arrived after the thread's last swap are still in pending, because LogLine kept
  // gathering while running was true.
  WriteAll(writer.pending);
  writer.pending.clear();
}

void SetLogEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

}  // namespace server
