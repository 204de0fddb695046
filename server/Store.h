#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Request.h"

namespace server {

// What the server keeps of one device.
struct DeviceRecord {
  std::string phone_id;
  std::string tag;  // random, shown on the leaderboard instead of the id or the name
  bool activated = false;
  bool gift_given = false;
  int64_t best_score = 0;
  int64_t gems = 0;
  std::string level_scores;
  std::string level_stars;
  DeviceInfo device;
  int64_t first_seen = 0;  // Unix seconds
  int64_t last_seen = 0;
  int64_t uploads = 0;
};

// The answer to a game data request.
struct Activation {
  bool gift_granted = false;  // this request gave the first-activation gems
  int64_t best_score = 0;
  std::string level_scores;
  std::string level_stars;
};

struct LeaderEntry {
  std::string tag;
  int64_t best_score = 0;
};

// A storage failure (database gone, disk full); the request is answered with an error.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The devices, kept in SQLite or PostgreSQL. Every call is one transaction and safe from several
// threads, and with PostgreSQL from several server instances.
class Store {
 public:
  virtual ~Store() = default;

  // Marks the device activated (creating it when new) and, when gift is set and the device never
  // got it, gives the first-activation gems: at most once per device, even when requests race.
  virtual Activation Activate(const std::string& phone_id, const DeviceInfo& device, bool gift,
                              int64_t now) = 0;
  // Keeps the best score and the last gem count and level strings (creating the device when new).
  virtual void SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                          const Upload& upload, int64_t now) = 0;
  // The best scores above 0, highest first (the earlier device first on a tie), at most limit.
  virtual std::vector<LeaderEntry> Top(int limit) = 0;
  // The whole record of one device, or none.
  virtual std::optional<DeviceRecord> Find(const std::string& phone_id) = 0;
};

// A random leaderboard tag of 8 letters and digits (no look-alike characters).
std::string NewTag();

}  // namespace server
