/*
 * Keeps the device records in PostgreSQL through a bounded pool of connections. Each public method
 * hands a lambda to Run, which lends it a connection, and the lambda opens a transaction, runs
 * prepared statements and copies the rows into plain structs. The mutex guards idle_ and open_ and
 * is not held while a query runs. Failures leave as StoreError with a shortened message.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include "server/Sql.h"

namespace server {

namespace {

// Names of the prepared statements.
constexpr const char* kActivate = "activate";
constexpr const char* kGiveGift = "give_gift";
constexpr const char* kReadGameData = "read_game_data";
constexpr const char* kUpload = "upload";
constexpr const char* kTop = "top";
constexpr const char* kFind = "find";

// libpq's messages name the host and user, not the password; only their first line is kept.
std::string FirstLine(const char* text) {
  std::string line(text);
  // A malformed string is quoted back in part, and the part may be the password.
  if (line.find("connection info string") != std::string::npos ||
      line.find("connection string") != std::string::npos) {
    return "malformed connection string";
  }
  size_t end = line.find('\n');
  return end == std::string::npos ? line : line.substr(0, end);
}

}  // namespace

// Defined here so that pqxx stays out of the header. Every connection in the pool has gone through
// Connect and so knows all the prepared statements.
struct PostgresStore::Connection {
  explicit Connection(const std::string& conninfo) : db(conninfo) {}
  pqxx::connection db;
};

// A pool size of 0 is raised to 1, because with no slot at all Run would wait forever. The first
// connection also runs the schema statements and then becomes the first idle one.
PostgresStore::PostgresStore(std::string conninfo, size_t pool_size)
    : conninfo_(std::move(conninfo)), pool_size_(pool_size < 1 ? 1 : pool_size) {
  auto connection = Connect();
  try {
    pqxx::work work(connection->db);
    // Instances that start together would race on CREATE TABLE IF NOT EXISTS.
    work.exec("SELECT pg_advisory_xact_lock(7538)");
    work.exec(sql::kSchema);
    work.exec(sql::kTopIndex);
    work.commit();
  } catch (const std::exception& e) {
    throw StoreError("postgres: cannot create the table: " + FirstLine(e.what()));
  }
  idle_.push_back(std::move(connection));
  // No lock is needed for these two members: no other thread can know the object yet.
  open_ = 1;
}

// Defaulted here rather than in the header because destroying idle_ needs the complete Connection
// type.
PostgresStore::~PostgresStore() = default;

// Opens a connection and prepares the statements on it, since prepared statements belong to one
// session and are not shared between connections. It does not touch the pool's count, so the
// caller must account for the slot.
std::unique_ptr<PostgresStore::Connection> PostgresStore::Connect() {
  try {
    auto connection = std::make_unique<Connection>(conninfo_);
    pqxx::connection& db = connection->db;
    db.prepare(kActivate, sql::kActivate);
    db.prepare(kGiveGift, sql::kGiveGift);
    db.prepare(kReadGameData, sql::kReadGameData);
    db.prepare(kUpload, sql::kUpload);
    db.prepare(kTop, sql::kTop);
    db.prepare(kFind, sql::kFind);
    return connection;
  } catch (const std::exception& e) {
    throw StoreError("postgres: cannot connect: " + FirstLine(e.what()));
  }
}

// Runs work(connection) on a pooled connection; a failure becomes a StoreError, and a connection
// that failed is dropped rather than given back.
template <class Work>
auto PostgresStore::Run(Work&& work) {
  // Stays null when a new connection has to be opened, which is how the code below tells the two
  // cases apart.
  std::unique_ptr<Connection> connection;
  {
    std::unique_lock lock(mutex_);
    // A thread may go on when a connection is idle or a slot is free. With 16 open and none idle
    // it sleeps until give_back signals.
    released_.wait(lock, [&] { return !idle_.empty() || open_ < pool_size_; });
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // The slot is claimed before the lock is released, so other threads cannot exceed the limit
      // while this one connects, and the slow connect does not block them.
      ++open_;
    }
  }
  // Every path out of the try block must call this once, or a slot is lost for good. Without keep
  // the slot is freed at once, and the connection itself closes when Run returns.
  auto give_back = [&](bool keep) {
    std::lock_guard lock(mutex_);
    if (keep && connection) {
      idle_.push_back(std::move(connection));
    } else {
      --open_;
    }
    released_.notify_one();
  };
  try {
    if (!connection) connection = Connect();
    auto result = work(connection->db);
    // The transaction lived inside work and has already ended, so the next user gets a connection
    // with nothing open on it.
    give_back(true);
    return result;
  } catch (const StoreError&) {
    // A StoreError, such as one from Connect, already has its prefix and is passed on unchanged.
    give_back(false);
    throw;
  } catch (const std::exception& e) {
    give_back(false);
    throw StoreError("postgres: " + FirstLine(e.what()));
  }
}

Activation PostgresStore::Activate(const std::string& phone_id, const DeviceInfo& device, bool gift,
                                   int64_t now) {
  return Run([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    work.exec_prepared(kActivate, phone_id, NewTag(), now, device.ratio, device.pname,
                       device.emails);
    Activation result;
    // The gift counts as granted only when the statement changed exactly one row. With gift false
    // it is not run at all. It shares the transaction with the rest, so a failure before the
    // commit also undoes the grant.
    if (gift) result.gift_granted = work.exec_prepared(kGiveGift, phone_id).affected_rows() == 1;
    pqxx::result row = work.exec_prepared(kReadGameData, phone_id);
    if (!row.empty()) {
      // Columns are read by position and must follow the order in sql::kReadGameData.
      result.best_score = row[0][0].as<int64_t>();
      result.level_scores = row[0][1].as<std::string>();
      result.level_stars = row[0][2].as<std::string>();
    }
    work.commit();
    return result;
  });
}

void PostgresStore::SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                               const Upload& upload, int64_t now) {
  Run([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    work.exec_prepared(kUpload, phone_id, NewTag(), now, device.ratio, device.pname, device.emails,
                       upload.score, upload.gems, upload.level_scores, upload.level_stars);
    work.commit();
    // Run stores the result of the lambda in a variable, so it must return something; the value is
    // ignored.
    return 0;
  });
}

std::vector<LeaderEntry> PostgresStore::Top(int limit) {
  return Run([&](pqxx::connection& connection) {
    pqxx::read_transaction work(connection);
    std::vector<LeaderEntry> entries;
    for (const auto& row : work.exec_prepared(kTop, limit)) {
      entries.push_back({row[0].as<std::string>(), row[1].as<int64_t>()});
    }
    return entries;
  });
}

std::optional<DeviceRecord> PostgresStore::Find(const std::string& phone_id) {
  // The return type is spelled out because the two returns, nullopt and a record, would not deduce
  // to one type.
  return Run([&](pqxx::connection& connection) -> std::optional<DeviceRecord> {
    pqxx::read_transaction work(connection);
    pqxx::result rows = work.exec_prepared(kFind, phone_id);
    if (rows.empty()) return std::nullopt;
    const auto& row = rows[0];
    DeviceRecord r;
    // The indexes 0 to 13 follow the column order of sql::kFind, so a column added in the middle
    // shifts every later line. A NULL in any of them makes the conversion throw, which Run reports
    // as a StoreError.
    r.phone_id = row[0].as<std::string>();
    r.tag = row[1].as<std::string>();
    r.activated = row[2].as<int64_t>() != 0;
    r.gift_given = row[3].as<int64_t>() != 0;
    r.best_score = row[4].as<int64_t>();
    r.gems = row[5].as<int64_t>();
    r.level_scores = row[6].as<std::string>();
    r.level_stars = row[7].as<std::string>();
    r.device = {row[8].as<std::string>(), row[9].as<std::string>(), row[10].as<std::string>()};
    r.first_seen = row[11].as<int64_t>();
    r.last_seen = row[12].as<int64_t>();
    r.uploads = row[13].as<int64_t>();
    return r;
  });
}

}  // namespace server
