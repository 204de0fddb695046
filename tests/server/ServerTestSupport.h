#pragma once

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/TempFolder.h"
#include "server/Options.h"
#include "server/PostgresStore.h"
#include "server/Sample.h"
#include "server/ServerApp.h"
#include "server/SqliteStore.h"

namespace server_test {

// The game of a sanitizer build maps far more address space than a replay's limit allows.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kGameUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kGameUnderAddressSanitizer = true;
#else
inline constexpr bool kGameUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kGameUnderAddressSanitizer = false;
#endif

using Fields = std::vector<std::pair<std::string, std::string>>;

// Escapes every byte but letters, digits and "-_.~", as a browser or curl does.
inline std::string Escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A form body with every name and value escaped.
inline std::string Encode(const Fields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += Escape(name) + "=" + Escape(value);
  }
  return body;
}

inline Fields ConfigForm(const std::string& ver = "0") {
  return {{"synctype", "branddata"}, {"appId", "26"}, {"phoneType", "android"}, {"ver", ver}};
}

inline Fields GameDataForm(const std::string& phone_id) {
  return {{"synctype", "updatedata"},
          {"appId", "26"},
          {"phoneType", "android"},
          {"phoneId", phone_id},
          {"Ratio", "480x800"},
          {"PName", "Pixel 7"},
          {"Emails", "player@example.test"}};
}

inline Fields UploadForm(const std::string& phone_id, int score, int gems) {
  return {{"synctype", "updatedata"},
          {"appId", "26"},
          {"phoneType", "android"},
          {"phoneId", phone_id},
          {"gems", std::to_string(gems)},
          {"score", std::to_string(score)},
          {"lStarString", "3|2|1"},
          {"lScoreString", "900|800|700"},
          {"Ratio", "480x800"},
          {"PName", "Pixel 7"},
          {"Emails", "player@example.test"}};
}

// The same form with one field replaced (or removed, with a value of none).
inline Fields With(Fields fields, const std::string& name, const char* value) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it->first == name) {
      if (value) {
        it->second = value;
      } else {
        fields.erase(it);
      }
      return fields;
    }
  }
  if (value) fields.emplace_back(name, value);
  return fields;
}

// The value of a form's field, or empty.
inline std::string FieldOf(const Fields& fields, const std::string& name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return "";
}

// The device keys a server gave, sent again as the game does with every later request of the
// device (unless the form already names one).
class DeviceKeys {
 public:
  Fields Sign(const Fields& fields) const {
    std::string id = FieldOf(fields, "phoneId");
    auto it = keys_.find(id);
    if (id.empty() || it == keys_.end()) return fields;
    for (const auto& field : fields) {
      if (field.first == "deviceKey") return fields;
    }
    return With(fields, "deviceKey", it->second.c_str());
  }
  void Keep(const Fields& fields, const nlohmann::json& reply) {
    if (reply.is_object() && reply.contains("DeviceKey") && reply["DeviceKey"].is_string()) {
      keys_[FieldOf(fields, "phoneId")] = reply["DeviceKey"].get<std::string>();
    }
  }

 private:
  std::map<std::string, std::string> keys_;
};

// Ranks a device's best as a verified replay would: queues a recording for it and finishes
// every queued job as verified. Only for stores whose server replays nothing itself.
inline void MarkVerified(server::Store& store, const std::string& phone_id, int64_t score,
                         int64_t now = 1) {
  server::Upload upload;
  upload.score = score;
  upload.replay = "x";
  server::Credentials credentials;
  if (std::optional<server::DeviceRecord> record = store.Find(phone_id)) {
    credentials.sent_hash = record->key_hash;
  }
  store.SaveUpload(phone_id, {}, credentials, upload, now);
  while (std::optional<server::VerifyJob> job = store.TakeJob(now, 0)) {
    store.FinishJob(*job, job->score);
  }
}

// Ends the test program with a message when it is still alive after its time: a call that never
// returns would otherwise hold the test until the run's time-out.
class Watchdog {
 public:
  Watchdog(const char* what, int seconds)
      : thread_([this, what, seconds] {
          std::unique_lock lock(mutex_);
          if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
            std::fprintf(stderr, "%s: still waiting after %d s\n", what, seconds);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread thread_;
};

// The PostgreSQL server of the test run, from PAIRLINK_TEST_POSTGRES (a libpq connection string
// without dbname), or empty when there is none.
inline std::string PostgresServer() {
  const char* conninfo = std::getenv("PAIRLINK_TEST_POSTGRES");
  return conninfo ? conninfo : "";
}

// A database of its own on the test run's PostgreSQL server, dropped at the end.
class PostgresDatabase {
 public:
  PostgresDatabase();
  ~PostgresDatabase();
  // The connection string of the database; empty when there is no server.
  const std::string& conninfo() const { return conninfo_; }

 private:
  std::string name_;
  std::string conninfo_;
};

// A sample configuration in a temporary folder.
inline void WriteConfig(const TempFolder& folder, const server::OnlineConfig& config) {
  TempFolder::Write(folder.File("config.json"), server::ConfigToJson(config).dump(2));
}

// One server in this process on free ports of 127.0.0.1, with the sample configuration and
// content, on SQLite in a temporary folder or on the given PostgreSQL database.
class RunningServer {
 public:
  explicit RunningServer(const std::string& postgres = "", int threads = 8,
                         const server::HttpLimits& limits = {}) {
    std::string error;
    if (!server::WriteSample(folder_.path(), error)) throw std::runtime_error(error);
    server::Options options;
    options.port = 0;
    options.picture_port = 0;
    options.data_dir = folder_.File("data");
    options.config = folder_.File("config.json");
    options.content = folder_.File("content");
    options.postgres = postgres;
    options.threads = threads;
    options.limits = limits;
    // Recordings wait unless a test replays them itself.
    options.verify_workers = 0;
    app_ = server::ServerApp::Create(options, error);
    if (!app_) throw std::runtime_error(error);
    app_->Start();
  }

  server::ServerApp& app() { return *app_; }
  const TempFolder& folder() const { return folder_; }
  httplib::Client GameClient() const { return Client(app_->game_port()); }
  httplib::Client PictureClient() const { return Client(app_->picture_port()); }

  // Posts a form and answers the status and the parsed reply (discarded when not JSON).
  std::pair<int, nlohmann::json> Post(const Fields& fields) {
    auto reply = PostBody(Encode(keys_.Sign(fields)));
    keys_.Keep(fields, reply.second);
    return reply;
  }
  std::pair<int, nlohmann::json> PostBody(const std::string& body) const {
    httplib::Client client = GameClient();
    auto res = client.Post("/", body, "application/x-www-form-urlencoded");
    if (!res) return {0, nlohmann::json()};
    return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
  }

 private:
  static httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
  }

  TempFolder folder_;
  DeviceKeys keys_;
  std::unique_ptr<server::ServerApp> app_;
};

}  // namespace server_test
