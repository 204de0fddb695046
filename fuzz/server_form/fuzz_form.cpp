// libFuzzer target: one POST body through the form parser, the request reader and the protocol,
// against a store in memory. It stops on a crash, a sanitizer report, or a broken invariant.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "server/Form.h"
#include "server/Leaderboard.h"
#include "server/Protocol.h"
#include "server/Request.h"

namespace {

using namespace server;

// Keeps device records in a map by phone id and jobs in a list. Activate and SaveUpload share one
// path: StoredKey looks up the hash, DecideKey judges the credentials against it, and only then
// does Get create or touch the record.
class MemoryStore : public Store {
 public:
  Activation Activate(const std::string& id, const DeviceInfo& device,
                      const Credentials& credentials, bool gift, int64_t now) override {
    Activation result;
    result.key = DecideKey(StoredKey(id), credentials);
    // Returning before Get means a refused call neither creates a record nor moves last_seen.
    if (result.key == KeyOutcome::kRefused || result.key == KeyOutcome::kTooMany) return result;
    DeviceRecord& r = Get(id, now);
    r.activated = true;
    r.device = device;
    if (result.key == KeyOutcome::kIssued) r.key_hash = credentials.fresh_hash;
    // Worked out before the flag is set below: the first call with gift true grants it, the second
    // finds gift_given set and grants nothing. With the two lines swapped no gift would be
    // granted.
    result.gift_granted = gift && !r.gift_given;
    if (gift) r.gift_given = true;
    result.best_score = r.best_score;
    result.level_scores = r.level_scores;
    result.level_stars = r.level_stars;
    return result;
  }
  KeyOutcome SaveUpload(const std::string& id, const DeviceInfo& device,
                        const Credentials& credentials, const Upload& upload,
                        int64_t now) override {
    KeyOutcome outcome = DecideKey(StoredKey(id), credentials);
    if (outcome == KeyOutcome::kRefused || outcome == KeyOutcome::kTooMany) return outcome;
    DeviceRecord& r = Get(id, now);
    if (outcome == KeyOutcome::kIssued) r.key_hash = credentials.fresh_hash;
    if (upload.score > r.best_score) r.best_score = upload.score;
    r.gems = upload.gems;
    r.device = device;
    ++r.uploads;
    // The score is compared with verified_score, not with the best_score that may just have been
    // raised; an equal score adds no job.
    if (!upload.replay.empty() && upload.score > r.verified_score) {
      jobs_.push_back({static_cast<int64_t>(jobs_.size()) + 1, id, upload.score, upload.replay, 0});
    }
    return outcome;
  }
  std::vector<LeaderEntry> Top(int limit) override {
    std::vector<LeaderEntry> top;
    for (const auto& [id, r] : devices_) {
      if (r.verified_score > 0 && static_cast<int>(top.size()) < limit) {
        top.push_back({r.tag, r.verified_score, r.key_hash.substr(0, 16)});
      }
    }
    return top;
  }
  std::optional<DeviceRecord> Find(const std::string& id) override {
    auto it = devices_.find(id);
    if (it == devices_.end()) return std::nullopt;
    return it->second;
  }
  std::optional<OwnEntry> FindByKeyTag(const std::string&) override { return std::nullopt; }
  std::optional<VerifyJob> TakeJob(int64_t, int64_t) override {
    if (jobs_.empty()) return std::nullopt;
    VerifyJob job = jobs_.front();
    jobs_.erase(jobs_.begin());
    return job;
  }
  void FinishJob(const VerifyJob&, std::optional<int64_t>) override {}
  int64_t QueuedJobs() override { return static_cast<int64_t>(jobs_.size()); }

 private:
  // try_emplace leaves an existing record alone, so id, tag and first_seen are written once. The
  // size already counts the new record, which makes the first tag t1 and the second t2.
  DeviceRecord& Get(const std::string& id, int64_t now) {
    auto [it, fresh] = devices_.try_emplace(id);
    if (fresh) {
      it->second.phone_id = id;
      it->second.tag = "t" + std::to_string(devices_.size());
      it->second.first_seen = now;
    }
    it->second.last_seen = now;
    return it->second;
  }
  // Uses find so that asking about an unknown device gives nullopt and does not add a record.
  std::optional<std::string> StoredKey(const std::string& id) const {
    auto it = devices_.find(id);
    if (it == devices_.end()) return std::nullopt;
    return it->second.key_hash;
  }
  std::map<std::string, DeviceRecord> devices_;
  std::vector<VerifyJob> jobs_;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

// Writes each byte as a percent sign and two hex digits: 'a' is 0x61 and becomes %61. The loop
// variable is unsigned so that bytes from 0x80 up index kHex with 8 to 15, not with a negative
// number.
std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data), size);
  FormResult form = ParseForm(body);
  Check(form.form.has_value() != !form.error.empty());
  if (form.form) {
    // Escaping every byte and parsing again gives the same fields.
    std::string again;
    for (const auto& [name, value] : form.form->fields) {
      if (!again.empty()) again += '&';
      again += Escape(name) + "=" + Escape(value);
    }
    // Escaped text is three times as long as its source, so the second parse gets its own limits
    // instead of the defaults used for body.
    FormLimits wide{1 << 20, 32, 32, 4096};
    FormResult reparsed = ParseForm(again, wide);
    Check(reparsed.form && reparsed.form->fields == form.form->fields);

    RequestResult request = ReadGameRequest(*form.form);
    Check(request.request.has_value() != !request.error.empty());
    if (request.request) {
      Check(IsPlainText(request.request->phone_id) && IsPlainText(request.request->device.pname));
      Check(request.request->upload.score >= 0 && request.request->upload.gems >= 0);
    }
  }

  // The same request twice on a fresh store: the gift goes out once at most.
  MemoryStore store;
  OnlineConfig config;
  config.activation_gems = 5;
  // The raw body goes in whether or not ParseForm accepted it, so error replies are checked too.
  for (int round = 0; round < 2; ++round) {
    Reply reply = HandleGameRequest(body, config, store, 1);
    // With exceptions off, bad JSON becomes a discarded value, which is no object and fails the
    // Check below. A missing state reads as null and fails is_string.
    nlohmann::json parsed = nlohmann::json::parse(reply.body, nullptr, false);
    Check(parsed.is_object() && parsed["state"].is_string());
    bool success = parsed["state"] == "success";
    // Holds in both directions: a success has status 200 and no error_type, and a reply with both
    // of these must say success.
    Check(success == (reply.status == 200 && !parsed.contains("error_type")));
    if (round == 1) Check(!parsed.contains("Gems"));
  }
  Check(LeaderboardPage(store.Top(100)).find("<script") == std::string::npos);
  return 0;
}
