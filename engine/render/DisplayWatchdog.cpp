#include "engine/render/DisplayWatchdog.h"

// A page has no display to wait for and no threads of its own.
#ifndef __EMSCRIPTEN__

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace engine {

DisplayWatchdog::DisplayWatchdog(double seconds, std::string reason) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // Held back from this thread (and the threads the opening starts) for the watchdog to take.
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  thread_ = std::thread(&DisplayWatchdog::Watch, this, seconds, std::move(reason));
}

DisplayWatchdog::~DisplayWatchdog() {
  done_ = true;
  thread_.join();
  // A signal that came after the watchdog's last look goes to the handler now.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void DisplayWatchdog::Watch(double seconds, std::string reason) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const timespec slice{0, 50'000'000};
  while (!done_) {
    const int sig = sigtimedwait(&signals_, nullptr, &slice);
    if (sig > 0) {
      // Ends the program as the signal would have with no handler.
      std::signal(sig, SIG_DFL);
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, sig);
      pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
      raise(sig);
      _exit(128 + sig);
    }
    if (std::chrono::steady_clock::now() >= end && !done_) {
      reason += "\n";
      if (write(STDERR_FILENO, reason.data(), reason.size()) < 0) {
      }
      _exit(2);
    }
  }
}

}  // namespace engine

#endif
