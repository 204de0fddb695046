#include "ServerTestSupport.h"

#include <pqxx/pqxx>

#include "server/Log.h"

namespace server_test {

namespace {

std::atomic<int> database_count{0};

// The servers of these tests are many and short-lived: their request lines would drown the
// test output.
const bool kQuiet = [] {
  server::SetLogEnabled(std::getenv("PAIRLINK_SERVER_LOG") != nullptr);
  return true;
}();

}  // namespace

PostgresDatabase::PostgresDatabase() {
  std::string base = PostgresServer();
  if (base.empty()) return;
  name_ = "pairlink_test_" + std::to_string(getpid()) + "_" + std::to_string(database_count++);
  pqxx::connection admin(base + " dbname=postgres");
  pqxx::nontransaction work(admin);
  work.exec("DROP DATABASE IF EXISTS " + name_);
  work.exec("CREATE DATABASE " + name_);
  conninfo_ = base + " dbname=" + name_;
}

PostgresDatabase::~PostgresDatabase() {
  if (name_.empty()) return;
  try {
    pqxx::connection admin(PostgresServer() + " dbname=postgres");
    pqxx::nontransaction work(admin);
    work.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The cluster is thrown away at the end of the run anyway.
  }
}

}  // namespace server_test
