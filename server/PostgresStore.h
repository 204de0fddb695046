#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace server {

// The devices in PostgreSQL, shared by every server instance that names the same database. A small
// pool of connections serves the threads; a connection that breaks is replaced at its next use.
class PostgresStore : public Store {
 public:
  // Connects and creates the table when missing; throws StoreError when it cannot. The connection
  // string is never logged or kept in an error text: it may carry a password.
  explicit PostgresStore(std::string conninfo, size_t pool_size = 16);
  ~PostgresStore() override;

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
  struct Connection;  // one pqxx connection with the statements prepared
  std::unique_ptr<Connection> Connect();
  template <class Work>
  auto Run(Work&& work);

  std::string conninfo_;
  size_t pool_size_;
  std::mutex mutex_;
  std::condition_variable released_;
  std::vector<std::unique_ptr<Connection>> idle_;
  size_t open_ = 0;  // connections in use or idle
};

}  // namespace server
