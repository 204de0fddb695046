/*
 * Keeps device records, their key hashes and the queue of replays to verify in PostgreSQL. The
 * constructor creates the schema and seeds a pool with one connection, and Connect prepares the
 * same statements on each new connection, so a method may run on whichever one it gets. The
 * store's operations hand a lambda to Run, which lends it a connection for the call; the lambda
 * opens its own transaction there. A transaction left without commit is rolled back by its
 * destructor, and the early returns of Activate and SaveUpload depend on that.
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
constexpr const char* kReadKey = "read_key";
constexpr const char* kSetKey = "set_key";
constexpr const char* kDropWaitingJobs = "drop_waiting_jobs";
constexpr const char* kQueueJob = "queue_job";
constexpr const char* kTakeJob = "take_job";
constexpr const char* kDeleteJob = "delete_job";
constexpr const char* kRaiseVerified = "raise_verified";
constexpr const char* kCountJobs = "count_jobs";
constexpr const char* kFindByKeyTag = "find_by_key_tag";

// SKIP LOCKED: each instance takes a job no other is taking at that moment, without waiting.
constexpr const char* kTakeJobSql = R"(
UPDATE verify_jobs SET taken_at = $1, attempts = attempts + 1
WHERE id = (SELECT id FROM verify_jobs WHERE taken_at <= $2 ORDER BY id LIMIT 1
            FOR UPDATE SKIP LOCKED)
RETURNING id, phone_id, score, replay, attempts)";

// libpq's messages name the host and user, not the password; only their first line is kept.
std::string FirstLine(const char* text) {
  // The whole text is searched before it is cut, so a match on a later line replaces the message
  // too.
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

// The member's initialiser opens the connection, so a Connection that exists has connected; a
// failure is thrown by pqxx and turned into a StoreError by Connect.
struct PostgresStore::Connection {
  explicit Connection(const std::string& conninfo) : db(conninfo) {}
  pqxx::connection db;
};

// A pool size of 0 is raised to 1. With 0, Run could not open a replacement once the first
// connection had been dropped, and its callers would wait forever.
PostgresStore::PostgresStore(std::string conninfo, size_t pool_size)
    : conninfo_(std::move(conninfo)), pool_size_(pool_size < 1 ? 1 : pool_size) {
  auto connection = Connect();
  try {
    pqxx::work work(connection->db);
    // Instances that start together would race on CREATE TABLE IF NOT EXISTS.
    work.exec("SELECT pg_advisory_xact_lock(7538)");
    // The advisory lock belongs to the transaction, so it covers the statements below and ends
    // with the commit. If one of them throws, the rollback releases the lock and undoes the schema
    // changes too, since PostgreSQL's CREATE and ALTER are transactional.
    work.exec(sql::kSchema);
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so columns it lacks are added
    // one by one; IF NOT EXISTS lets this run again at each start.
    for (const sql::AddedColumn& column : sql::kAddedColumns) {
      work.exec(std::string("ALTER TABLE devices ADD COLUMN IF NOT EXISTS ") + column.name + " " +
                column.definition);
    }
    work.exec(sql::kTopIndex);
    work.exec(sql::kKeyTagIndex);
    // BIGSERIAL hands out rising ids, which kTakeJobSql sorts by to take older jobs first.
    work.exec(std::string("CREATE TABLE IF NOT EXISTS verify_jobs (id BIGSERIAL PRIMARY KEY,") +
              sql::kJobColumns + ")");
    work.commit();
  } catch (const std::exception& e) {
    throw StoreError("postgres: cannot create the table: " + FirstLine(e.what()));
  }
  // No lock is needed here: no other thread can use the store before its constructor ends.
  idle_.push_back(std::move(connection));
  open_ = 1;
}

// Defaulted here and not in the header, because destroying idle_ needs the complete Connection
// type.
PostgresStore::~PostgresStore() = default;

// Run calls this without holding mutex_, so a slow connect does not keep other threads from taking
// or returning connections.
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
    // FOR UPDATE holds the device's row from the key check to the end of the transaction, so two
    // requests of a stored device are decided one after the other. A device without a row leaves
    // nothing to lock; KeepKey settles that race.
    db.prepare(kReadKey, std::string(sql::kReadKey) + " FOR UPDATE");
    db.prepare(kSetKey, sql::kSetKey);
    db.prepare(kDropWaitingJobs, sql::kDropWaitingJobs);
    db.prepare(kQueueJob, sql::kQueueJob);
    db.prepare(kTakeJob, kTakeJobSql);
    db.prepare(kDeleteJob, sql::kDeleteJob);
    db.prepare(kRaiseVerified, sql::kRaiseVerified);
    db.prepare(kCountJobs, sql::kCountJobs);
    db.prepare(kFindByKeyTag, sql::kFindByKeyTag);
    return connection;
  } catch (const std::exception& e) {
    throw StoreError("postgres: cannot connect: " + FirstLine(e.what()));
  }
}

// Runs work(connection) on a pooled connection; a failure becomes a StoreError, and a connection
// that failed is dropped rather than given back.
template <class Work>
auto PostgresStore::Run(Work&& work) {
  std::unique_ptr<Connection> connection;
  {
    std::unique_lock lock(mutex_);
    // Waits without a timeout while the pool is used up: with a pool size of 16 and 16 connections
    // lent out, the next caller sleeps until give_back wakes it.
    released_.wait(lock, [&] { return !idle_.empty() || open_ < pool_size_; });
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    } else {
      // The slot is counted under the lock before the connection is opened, so callers arriving
      // together cannot pass pool_size_. If Connect then throws, give_back(false) frees the slot
      // again.
      ++open_;
    }
  }
  // Either branch leaves something for one waiter, an idle connection or a free slot, so
  // notify_one is enough. A connection not kept is destroyed when Run unwinds.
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
    // The lambda's transaction object is gone once it returns, so the connection goes back to the
    // pool with no transaction open.
    auto result = work(connection->db);
    give_back(true);
    return result;
  } catch (const StoreError&) {
    // Caught before the general case so that a StoreError from Connect keeps its text and does not
    // get the prefix twice.
    give_back(false);
    throw;
  } catch (const std::exception& e) {
    give_back(false);
    throw StoreError("postgres: " + FirstLine(e.what()));
  }
}

namespace {

// The device's key hash (locked for this transaction) and verified score; no key hash for a
// device not stored yet.
std::optional<std::string> ReadKey(pqxx::work& work, const std::string& phone_id,
                                   int64_t* verified_score) {
  // Without a row, verified_score keeps the value the caller gave it; callers that do not need the
  // score pass null.
  pqxx::result row = work.exec_prepared(kReadKey, phone_id);
  if (row.empty()) return std::nullopt;
  if (verified_score) *verified_score = row[0][1].as<int64_t>();
  return row[0][0].as<std::string>();
}

// Keeps the fresh key of an issuing outcome; false when another request gave the device a key
// first (two racing requests of a new device), and the transaction must not commit.
bool KeepKey(pqxx::work& work, KeyOutcome outcome, const std::string& phone_id,
             const Credentials& credentials) {
  if (outcome != KeyOutcome::kIssued) return true;
  // Any count but 1 means this request's hash was not stored, so its fresh key must not reach the
  // device.
  return work.exec_prepared(kSetKey, phone_id, credentials.fresh_hash).affected_rows() == 1;
}

// The outcomes that end a request; the callers test them before their first write.
bool Stops(KeyOutcome outcome) {
  return outcome == KeyOutcome::kRefused || outcome == KeyOutcome::kTooMany;
}

}  // namespace

// Key check, device row, key, gift and the read of saved data share one transaction, so a refusal,
// a lost race or a failing statement leaves none of it behind. The saved data is read after the
// writes and before the commit.
Activation PostgresStore::Activate(const std::string& phone_id, const DeviceInfo& device,
                                   const Credentials& credentials, bool gift, int64_t now) {
  return Run([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    Activation result;
    result.key = DecideKey(ReadKey(work, phone_id, nullptr), credentials);
    if (Stops(result.key)) return result;
    work.exec_prepared(kActivate, phone_id, NewTag(), now, device.ratio, device.pname,
                       device.emails);
    if (!KeepKey(work, result.key, phone_id, credentials)) return Refused();
    if (gift) result.gift_granted = work.exec_prepared(kGiveGift, phone_id).affected_rows() == 1;
    pqxx::result row = work.exec_prepared(kReadGameData, phone_id);
    if (!row.empty()) {
      result.best_score = row[0][0].as<int64_t>();
      result.level_scores = row[0][1].as<std::string>();
      result.level_stars = row[0][2].as<std::string>();
    }
    work.commit();
    return result;
  });
}

KeyOutcome PostgresStore::SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                                     const Credentials& credentials, const Upload& upload,
                                     int64_t now) {
  return Run([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    // Stays 0 for a device not stored yet, so its first positive score that comes with a replay is
    // queued.
    int64_t verified = 0;
    KeyOutcome outcome = DecideKey(ReadKey(work, phone_id, &verified), credentials);
    if (Stops(outcome)) return outcome;
    work.exec_prepared(kUpload, phone_id, NewTag(), now, device.ratio, device.pname, device.emails,
                       upload.score, upload.gems, upload.level_scores, upload.level_stars);
    if (!KeepKey(work, outcome, phone_id, credentials)) return KeyOutcome::kRefused;
    // Only a score above the verified one is worth a replay: with 500 verified, an upload of 500
    // queues nothing and one of 501 does. The drop comes before the queueing, or it could take
    // away the job just added.
    if (!upload.replay.empty() && upload.score > verified) {
      work.exec_prepared(kDropWaitingJobs, phone_id);
      work.exec_prepared(kQueueJob, phone_id, upload.score, upload.replay, now);
    }
    work.commit();
    return outcome;
  });
}

std::vector<LeaderEntry> PostgresStore::Top(int limit) {
  return Run([&](pqxx::connection& connection) {
    // A read transaction has nothing to commit, so ending it by its destructor loses nothing.
    pqxx::read_transaction work(connection);
    std::vector<LeaderEntry> entries;
    for (const auto& row : work.exec_prepared(kTop, limit)) {
      entries.push_back({row[0].as<std::string>(), row[1].as<int64_t>(), row[2].as<std::string>()});
    }
    return entries;
  });
}

std::optional<DeviceRecord> PostgresStore::Find(const std::string& phone_id) {
  return Run([&](pqxx::connection& connection) -> std::optional<DeviceRecord> {
    pqxx::read_transaction work(connection);
    pqxx::result rows = work.exec_prepared(kFind, phone_id);
    if (rows.empty()) return std::nullopt;
    const auto& row = rows[0];
    DeviceRecord r;
    // Columns are read by position, so these indexes must follow the select list of sql::kFind.
    // Flags arrive as integers, where anything but 0 is true.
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
    r.key_hash = row[14].as<std::string>();
    r.verified_score = row[15].as<int64_t>();
    return r;
  });
}

std::optional<OwnEntry> PostgresStore::FindByKeyTag(const std::string& key_tag) {
  return Run([&](pqxx::connection& connection) -> std::optional<OwnEntry> {
    pqxx::read_transaction work(connection);
    pqxx::result rows = work.exec_prepared(kFindByKeyTag, key_tag);
    if (rows.empty()) return std::nullopt;
    const auto& row = rows[0];
    return OwnEntry{row[0].as<std::string>(), row[1].as<int64_t>(), row[2].as<int64_t>(),
                    row[3].as<int64_t>() > 0};
  });
}

// Claims a job by stamping it with now, and commits the claim before the replay runs. A worker
// that dies needs no cleanup: with now 1000 and a lease of 120, a job stamped 880 or earlier can
// be taken again, one stamped 881 cannot. The returned attempts already counts this take.
std::optional<VerifyJob> PostgresStore::TakeJob(int64_t now, int64_t lease) {
  return Run([&](pqxx::connection& connection) -> std::optional<VerifyJob> {
    pqxx::work work(connection);
    pqxx::result rows = work.exec_prepared(kTakeJob, now, now - lease);
    work.commit();
    if (rows.empty()) return std::nullopt;
    const auto& row = rows[0];
    return VerifyJob{row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<int64_t>(),
                     row[3].as<std::string>(), row[4].as<int64_t>()};
  });
}

// Removing the job and raising the score commit together, so a failure between them keeps the job,
// to be taken again after its lease. Without a verified score the job is just removed.
void PostgresStore::FinishJob(const VerifyJob& job, std::optional<int64_t> verified) {
  Run([&](pqxx::connection& connection) {
    pqxx::work work(connection);
    work.exec_prepared(kDeleteJob, job.id);
    if (verified) work.exec_prepared(kRaiseVerified, job.phone_id, *verified);
    work.commit();
    // Run stores the lambda's result in a variable, so the lambda must return a value.
    return 0;
  });
}

int64_t PostgresStore::QueuedJobs() {
  return Run([&](pqxx::connection& connection) {
    pqxx::read_transaction work(connection);
    return work.exec_prepared(kCountJobs)[0][0].as<int64_t>();
  });
}

}  // namespace server
