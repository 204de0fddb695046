#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ServerTestSupport.h"

namespace server_test {

// Runs a test on SQLite and, when the test run has a PostgreSQL server, on PostgreSQL.
class BackendTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgres") {
      if (PostgresServer().empty()) {
        GTEST_SKIP() << "no PostgreSQL server for this run (PAIRLINK_TEST_POSTGRES is unset)";
      }
      database_ = std::make_unique<PostgresDatabase>();
    }
  }
  bool postgres() const { return GetParam() == "postgres"; }
  // The connection string of this test's database, or empty on SQLite.
  std::string conninfo() const { return database_ ? database_->conninfo() : ""; }
  // A store of this test's database; each call opens another one on the same data.
  std::unique_ptr<server::Store> OpenStore() {
    if (postgres()) return std::make_unique<server::PostgresStore>(conninfo(), 4);
    return std::make_unique<server::SqliteStore>(folder_.File("devices.db"));
  }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::unique_ptr<PostgresDatabase> database_;
};

inline std::string BackendName(const testing::TestParamInfo<std::string>& info) {
  return info.param;
}

#define INSTANTIATE_ON_BOTH_BACKENDS(suite)                                        \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, testing::Values("sqlite", "postgres"), \
                           server_test::BackendName)

}  // namespace server_test
