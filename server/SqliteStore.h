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

  Activation Activate(const std::string& phone_id, const DeviceInfo& device, bool gift,
                      int64_t now) override;
  void SaveUpload(const std::string& phone_id, const DeviceInfo& device, const Upload& upload,
                  int64_t now) override;
  std::vector<LeaderEntry> Top(int limit) override;
  std::optional<DeviceRecord> Find(const std::string& phone_id) override;

 private:
  class Statement;
  void Exec(const char* sql);
  Statement& Prepared(const char* sql);
  static Statement& BindDevice(Statement& statement, const std::string& phone_id,
                               const DeviceInfo& device, int64_t now);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace server
