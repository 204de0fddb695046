#include "engine/render/DisplayWatchdog.h"

// A page has no display to wait for and no threads of its own.
#ifndef __EMSCRIPTEN__

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace engine {

DisplayWatchdog::DisplayWatchdog(double seconds, std::string reason) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // Held back from this thread (and the threads the opening starts) for the watchdog to read.
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
  signalFd_ = signalfd(-1, &signals_, SFD_CLOEXEC);
  doneFd_ = eventfd(0, EFD_CLOEXEC);
  thread_ = std::thread(&DisplayWatchdog::Watch, this, seconds, std::move(reason));
}

DisplayWatchdog::~DisplayWatchdog() {
  // Wakes the watchdog at once: the window waits for no time slice to end.
  const uint64_t one = 1;
  if (write(doneFd_, &one, sizeof one) < 0) {
  }
  thread_.join();
  close(signalFd_);
  close(doneFd_);
  // A signal that came after the watchdog's last look goes to the handler now.
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void DisplayWatchdog::Watch(double seconds, std::string reason) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd fds[2] = {{signalFd_, POLLIN, 0}, {doneFd_, POLLIN, 0}};
    const int ready = poll(fds, 2, int(std::max<int64_t>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (fds[1].revents) return;
    signalfd_siginfo info{};
    if (fds[0].revents && read(signalFd_, &info, sizeof info) == sizeof info) {
      // Ends the program as the signal would have with no handler.
      const int sig = int(info.ssi_signo);
      std::signal(sig, SIG_DFL);
      sigset_t one;
      sigemptyset(&one);
      sigaddset(&one, sig);
      pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
      raise(sig);
      _exit(128 + sig);
    }
    if (ready == 0) {
      reason += "\n";
      if (write(STDERR_FILENO, reason.data(), reason.size()) < 0) {
      }
      _exit(2);
    }
  }
}

}  // namespace engine

#endif
