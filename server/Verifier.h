#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Sandbox.h"
#include "server/Store.h"

namespace server {

struct VerifierOptions {
  std::filesystem::path game;  // the pairlink program that replays; empty: no replays
  int workers = 2;             // replays at once in this instance
  int64_t lease = 120;         // seconds before a job taken by a replay that never ended is
                               // taken again; longer than a replay may run
  int max_attempts = 3;        // a recording that never finishes its replay is refused then
  std::filesystem::path scratch = std::filesystem::temp_directory_path();
  SandboxLimits limits;
};

// What one replay of a recording found.
struct Verdict {
  std::optional<int64_t> score;  // the best score reached in play; none when it did not replay
  std::string why;               // when it did not
  double cpu_seconds = 0;
};

// Replays one recording with the game in a sandbox; cancel ends it early.
Verdict ReplayRecording(const std::string& encoded, const VerifierOptions& options,
                        const std::atomic<bool>* cancel = nullptr);

// Replays the recordings the store queues, a few at once, off the request path. A recording is
// verified when its replay reaches at least the score its upload claimed, and the claimed score
// is ranked; otherwise it is refused and the device's best stays unverified.
class Verifier {
 public:
  Verifier(Store& store, VerifierOptions options);
  ~Verifier();

  void Start();
  void Stop();
  // Wakes an idle worker: a recording was queued.
  void Notify();

  struct Counts {
    int64_t verified = 0;
    int64_t refused = 0;
    double cpu_seconds = 0;  // of every replay together
  };
  Counts counts() const;

 private:
  void Work();
  void Check(const VerifyJob& job);

  Store& store_;
  VerifierOptions options_;
  std::vector<std::thread> workers_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};  // Stop ends the replays under way
  Counts counts_;
};

// The game program next to this one, or the installed one; empty when neither exists.
std::filesystem::path FindGame(const std::filesystem::path& server_program);

}  // namespace server
