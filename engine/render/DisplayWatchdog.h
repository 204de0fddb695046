#pragma once
#include <csignal>
#include <string>
#include <thread>

namespace engine {

// Guards the opening of a display. One that takes the connection and never answers would hold
// the program in the opening for ever, deaf to Ctrl+C and SIGTERM (SDL takes those over to make
// them a quit event that nothing reads yet). While a watchdog lives, SIGINT and SIGTERM end the
// program at once, and past the deadline it ends with the reason on stderr and exit code 2.
class DisplayWatchdog {
 public:
  // Watches from now; reason is the line written when the deadline passes.
  DisplayWatchdog(double seconds, std::string reason);
  // The display answered: the signals go back to their handlers, the deadline is off.
  ~DisplayWatchdog();
  DisplayWatchdog(const DisplayWatchdog&) = delete;
  DisplayWatchdog& operator=(const DisplayWatchdog&) = delete;

 private:
  void Watch(double seconds, std::string reason);

  sigset_t signals_{}, previous_{};
  int signalFd_ = -1;  // SIGINT and SIGTERM, read as they come
  int doneFd_ = -1;    // written when the display answered
  std::thread thread_;
};

}  // namespace engine
