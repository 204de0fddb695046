#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// The devices in one SQLite file in write-ahead-log mode. One connection serves every thread in
// turn: SQLite writes one transaction at a time anyway.
class SqliteStore : public Store {
 public:
  // Opens or creates the database; throws StoreError when it cannot.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;

  using Store::Activate;
  using Store::SaveUpload;
  Activation Activate(const std::string& phone_id, const DeviceInfo& device,
                      const Credentials& credentials, bool gift, int64_t now) override;
  KeyOutcome SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                        const Credentials& credentials, const Upload& upload, int64_t now) override;
  std::vector<LeaderEntry> Top(int limit) override;
  std::optional<DeviceRecord> Find(const std::string& phone_id) override;
  std::optional<OwnEntry> FindByKeyTag(const std::string& key_tag) override;
  std::optional<VerifyJob> TakeJob(int64_t now, int64_t lease) override;
  void FinishJob(const VerifyJob& job, std::optional<int64_t> verified) override;
  int64_t QueuedJobs() override;

 private:
  class Statement;
  void Exec(const char* sql);
  void AddColumns();
  std::optional<std::string> ReadKey(const std::string& phone_id, int64_t* verified_score);
  bool KeepKey(KeyOutcome outcome, const std::string& phone_id, const Credentials& credentials);
  Statement& Prepared(const char* sql);
  static Statement& BindDevice(Statement& statement, const std::string& phone_id,
                               const DeviceInfo& device, int64_t now);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace server
