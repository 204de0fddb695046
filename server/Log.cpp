/*
 * Writes log lines to one process-wide sink, directly or through a background thread. LogLine
 * appends to the Writer's pending text while the thread runs and otherwise calls WriteAll itself;
 * the thread swaps that text out and passes it to WriteAll, which also triggers rotation. Each of
 * the two structs has its own mutex; where both are held, the Writer's is taken first, and that
 * order must stay.
 */
#include "server/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace server {

namespace {

std::atomic<bool> enabled{true};

// Where the lines go: standard error, or a file that is rotated by size.
struct Sink {
  std::mutex mutex;
  int fd = 2;
  std::string path;
  uint64_t max_bytes = 0;
  uint64_t size = 0;

  // Needs the sink's mutex held. The highest number moves first, so no file is overwritten before
  // it has moved: .2 becomes .3, .1 becomes .2, then the file itself .1.
  void Rotate() {
    for (int i = kLogFilesKept - 1; i >= 1; --i) {
      std::rename((path + "." + std::to_string(i)).c_str(),
                  (path + "." + std::to_string(i + 1)).c_str());
    }
    std::rename(path.c_str(), (path + ".1").c_str());
    int fresh = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fresh < 0) return;  // keep writing to the renamed file rather than lose lines
    ::close(fd);
    fd = fresh;
    size = 0;
  }
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

void WriteAll(const std::string& text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(sink.fd, data, left);
    if (n <= 0) break;  // a full disk drops lines; the server goes on
    data += n;
    left -= static_cast<size_t>(n);
    sink.size += static_cast<uint64_t>(n);
  }
  if (!sink.path.empty() && sink.size >= sink.max_bytes) sink.Rotate();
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

// running stays true until the join is over, so a line logged meanwhile still lands in pending and
// is written at the end. A started writer must be stopped before normal exit, as destroying a
// joinable std::thread terminates the program.
void StopLogWriter() {
  Writer& writer = TheWriter();
  {
    std::lock_guard lock(writer.mutex);
    if (!writer.running) return;
    writer.stopping = true;
    writer.wake.notify_one();
  }
  // The mutex must be free here: the thread needs it to leave its loop.
  writer.thread.join();
  std::lock_guard lock(writer.mutex);
  writer.running = false;
  WriteAll(writer.pending);
  writer.pending.clear();
}

void SetLogEnabled(bool on) { enabled.store(on, std::memory_order_relaxed); }

bool SetLogFile(const std::string& path, uint64_t max_bytes, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
  if (fd < 0) {
    error = "cannot open the log file " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  fstat(fd, &info);
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.fd != 2) ::close(sink.fd);
  sink.fd = fd;
  sink.path = path;
  sink.max_bytes = max_bytes;
  // Bytes already in the file count towards max_bytes.
  sink.size = static_cast<uint64_t>(info.st_size);
  return true;
}

}  // namespace server
