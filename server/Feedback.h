#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "server/HttpRoutes.h"
#include "server/RateLimit.h"

struct sqlite3;

namespace server {

// One message a player sent from the game's feedback page.
struct FeedbackEntry {
  int64_t id = 0;
  int64_t at = 0;  // seconds since the epoch
  std::string message, tag, version, screen;
};

// The feedback messages, in a SQLite file of their own (WAL), for the operator only: nothing
// here is ever shown to players.
class FeedbackStore {
 public:
  // Opens or creates the file; throws StoreError when it cannot.
  explicit FeedbackStore(const std::filesystem::path& file);
  ~FeedbackStore();
  FeedbackStore(const FeedbackStore&) = delete;
  FeedbackStore& operator=(const FeedbackStore&) = delete;

  void Add(const FeedbackEntry& entry);
  // The newest `limit` messages, newest first.
  std::vector<FeedbackEntry> Newest(int limit);

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

// The feedback file in a data folder.
inline std::filesystem::path FeedbackFile(const std::filesystem::path& data_dir) {
  return data_dir / "feedback.sqlite";
}
// Messages pairlink-server --feedback prints, newest first.
inline constexpr int kFeedbackShown = 20;

// Longest message, in characters (UTF-8 code points).
inline constexpr size_t kMaxFeedbackChars = 2000;
// Messages one client address may send: a burst, then one every 30 s.
inline constexpr double kFeedbackPerMinute = 2, kFeedbackBurst = 5;

// GET /feedback: a short form in the game's colours, carrying the tag, version and screen the
// game put in the address; POST /feedback stores one message and thanks the player. `client`
// names the sender's address for the rate limit (the balancer's X-Real-IP where it is trusted).
void AddFeedbackRoutes(HttpRoutes& routes, FeedbackStore& store, RateLimit& limit,
                       std::function<std::string(const HttpRequest&)> client);

// The newest messages for the operator (pairlink-server --feedback), control characters shown
// as "?" so a message cannot drive the terminal.
void PrintFeedback(std::ostream& out, const std::vector<FeedbackEntry>& entries);

}  // namespace server
