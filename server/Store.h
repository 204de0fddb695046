#pragma once

#include <cstdint>
#include <functional>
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
  int64_t best_score = 0;  // as the device sent it; restored to it, not ranked
  int64_t gems = 0;
  std::string level_scores;
  std::string level_stars;
  DeviceInfo device;
  int64_t first_seen = 0;  // Unix seconds
  int64_t last_seen = 0;
  int64_t uploads = 0;
  std::string key_hash;        // SHA-256 of the device key; empty before the device has one
  int64_t verified_score = 0;  // the best score a replay of its recording confirmed; ranked
};

// What a request proves of the device: hashes only, the keys never reach the store.
struct Credentials {
  std::string sent_hash;   // the hash of the key the request carried; empty when none
  std::string fresh_hash;  // the hash of a new key, kept when the device has none yet
  // Asked once, inside the transaction, before a device that is not stored yet is created.
  std::function<bool()> allow_new;
};

// How the store took a request's key.
enum class KeyOutcome {
  kAccepted,  // the device's own key, or a device taken without keys
  kIssued,    // the device had no key: fresh_hash is its key now
  kRefused,   // the device has a key and the request did not carry it
  kTooMany,   // a new device, and allow_new said no
};

// The answer to a game data request.
struct Activation {
  KeyOutcome key = KeyOutcome::kAccepted;
  bool gift_granted = false;  // this request gave the first-activation gems
  int64_t best_score = 0;
  std::string level_scores;
  std::string level_stars;
};

inline Activation Refused() {
  Activation refused;
  refused.key = KeyOutcome::kRefused;
  return refused;
}

struct LeaderEntry {
  std::string tag;
  int64_t best_score = 0;    // the verified score on the leaderboard
  std::string key_tag = {};  // KeyTag of the device's key; empty without one
};

// One device's standing on the leaderboard, found by its key tag.
struct OwnEntry {
  std::string tag;
  int64_t best_score = 0;
  int64_t verified_score = 0;
  bool pending = false;  // a recording of it waits for its replay
};

// A recording waiting for its replay. The replay field is as the game sent it (base64url of a
// zlib stream).
struct VerifyJob {
  int64_t id = 0;
  std::string phone_id;
  int64_t score = 0;  // what the upload claimed
  std::string replay;
  int64_t attempts = 0;  // takes so far, this one included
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
  // Nothing changes when the key is refused or the device may not be created.
  virtual Activation Activate(const std::string& phone_id, const DeviceInfo& device,
                              const Credentials& credentials, bool gift, int64_t now) = 0;
  // Keeps the best score and the last gem count and level strings (creating the device when
  // new). An upload with a recording whose score is above the verified one queues the recording
  // for its replay (one waiting recording per device: a newer one replaces it).
  virtual KeyOutcome SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                                const Credentials& credentials, const Upload& upload,
                                int64_t now) = 0;
  // The verified scores above 0, highest first (the earlier device first on a tie), at most limit.
  virtual std::vector<LeaderEntry> Top(int limit) = 0;
  // The whole record of one device, or none.
  virtual std::optional<DeviceRecord> Find(const std::string& phone_id) = 0;
  // The device whose key has this tag, or none.
  virtual std::optional<OwnEntry> FindByKeyTag(const std::string& key_tag) = 0;

  // Takes the oldest waiting recording, or one taken more than lease seconds ago by a replay
  // that never finished (its server was killed, say).
  virtual std::optional<VerifyJob> TakeJob(int64_t now, int64_t lease) = 0;
  // Ends a job: with a verified score, the device's verified score rises to it.
  virtual void FinishJob(const VerifyJob& job, std::optional<int64_t> verified) = 0;
  // Recordings waiting or under way.
  virtual int64_t QueuedJobs() = 0;

  // Without keys: the store as before devices had them.
  Activation Activate(const std::string& phone_id, const DeviceInfo& device, bool gift,
                      int64_t now) {
    return Activate(phone_id, device, Credentials{}, gift, now);
  }
  void SaveUpload(const std::string& phone_id, const DeviceInfo& device, const Upload& upload,
                  int64_t now) {
    SaveUpload(phone_id, device, Credentials{}, upload, now);
  }
};

// A random leaderboard tag of 8 letters and digits (no look-alike characters).
std::string NewTag();

// The decision both stores make on a device's key: stored is the device's key hash (none for a
// device not stored yet).
KeyOutcome DecideKey(const std::optional<std::string>& stored, const Credentials& credentials);

}  // namespace server
