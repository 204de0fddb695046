/*
 * Keeps devices, their keys and scores, and the queue of recordings to replay in a SQLite database
 * reached over one connection. Public calls take mutex_ first, and those that write then open a
 * Transaction, so what they read still holds when they write. Statements come from Prepared, which
 * keeps them for the next call. An upload can raise best_score at once and may queue a job;
 * TakeJob lends that job out, and FinishJob deletes it and may raise verified_score.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include "server/Sql.h"
#include "server/SqliteDb.h"

namespace server {

namespace {

// SQLite numbers its parameters "?1"; the shared statements are written "$1".
std::string ToSqliteParameters(const char* sql) {
  // Every $ is turned, so no statement may hold one as plain text.
  std::string text(sql);
  for (char& c : text) {
    if (c == '$') c = '?';
  }
  return text;
}

}  // namespace

// A shared statement, kept by the text it was prepared from.
class SqliteStore::Statement : public SqliteStatement {
 public:
  Statement(sqlite3* db, const char* key)
      : SqliteStatement(db, ToSqliteParameters(key)), key_(key) {}
  const char* key() const { return key_; }
  // As the base's, answering this class so calls chain on the kept statement.
  template <typename T>
  Statement& Bind(int index, const T& value) {
    SqliteStatement::Bind(index, value);
    return *this;
  }

 private:
  // Kept as a pointer and compared by address, so it must point to text that outlives the store,
  // such as a string literal.
  const char* key_;
};

namespace {

// Rolls the transaction back when a call leaves early.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, so a call that reads and then writes cannot find
  // the data changed by another connection in between.
  explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // done_ is set only when the commit went through; after a failed one the destructor still
    // rolls back.
    Run("COMMIT");
    done_ = true;
  }

 private:
  void Run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
  }
  sqlite3* db_;
  bool done_ = false;
};

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
  db_ = OpenSqlite(file);
  try {
    // In WAL mode a commit survives a crash of the server; only a power cut may lose the last
    // moments, and commits need no disk flush.
    Exec("PRAGMA synchronous=NORMAL");
    Exec(sql::kSchema);
    // Must come between the table and the indexes, which use verified_score and key_hash; kSchema
    // has neither.
    AddColumns();
    Exec(sql::kTopIndex);
    Exec(sql::kKeyTagIndex);
    Exec((std::string("CREATE TABLE IF NOT EXISTS verify_jobs (id INTEGER PRIMARY KEY "
                      "AUTOINCREMENT,") +
          sql::kJobColumns + ")")
             .c_str());
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() {
  // sqlite3_close refuses a connection that still has statements.
  statements_.clear();
  sqlite3_close(db_);
}

// SQLite has no ADD COLUMN IF NOT EXISTS, so each column is looked up first. Rows already there
// take the default, which a NOT NULL column must have to be added.
void SqliteStore::AddColumns() {
  for (const sql::AddedColumn& column : sql::kAddedColumns) {
    Statement& check =
        Prepared("SELECT count(*) FROM pragma_table_info('devices') WHERE name = $1");
    check.Bind(1, std::string(column.name)).Step();
    bool present = check.Int(0) > 0;
    check.Reset();
    if (present) continue;
    Exec((std::string("ALTER TABLE devices ADD COLUMN ") + column.name + " " + column.definition)
             .c_str());
  }
}

void SqliteStore::Exec(const char* sql) { ExecSqlite(db_, sql); }

SqliteStore::Statement& SqliteStore::Prepared(const char* sql) {
  // Compares pointers, not text: a call with the same constant finds its statement again, reset
  // and unbound. Text built at run time could not be found again reliably.
  for (auto& statement : statements_) {
    if (statement->key() == sql) {
      statement->Reset();
      return *statement;
    }
  }
  statements_.push_back(std::make_unique<Statement>(db_, sql));
  return *statements_.back();
}

// The parameters $1 to $6 that the activation and the upload share.
SqliteStore::Statement& SqliteStore::BindDevice(Statement& statement, const std::string& phone_id,
                                                const DeviceInfo& device, int64_t now) {
  // A new tag is drawn each time but stored only on the first insert: on a conflict neither
  // statement touches tag or first_seen.
  return statement.Bind(1, phone_id)
      .Bind(2, NewTag())
      .Bind(3, now)
      .Bind(4, device.ratio)
      .Bind(5, device.pname)
      .Bind(6, device.emails);
}

// The device's key hash and verified score; no key hash for a device not stored yet.
std::optional<std::string> SqliteStore::ReadKey(const std::string& phone_id,
                                                int64_t* verified_score) {
  // No row gives nullopt and leaves verified_score untouched; a row without a key gives an empty
  // string.
  Statement& read = Prepared(sql::kReadKey).Bind(1, phone_id);
  std::optional<std::string> stored;
  if (read.Step()) {
    stored = read.Text(0);
    if (verified_score) *verified_score = read.Int(1);
  }
  read.Reset();
  return stored;
}

// Keeps the fresh key of an issuing outcome; false when another request gave the device a key
// first, and the transaction must not go on.
bool SqliteStore::KeepKey(KeyOutcome outcome, const std::string& phone_id,
                          const Credentials& credentials) {
  // The update matches only while key_hash is empty, and it needs the device's row, so this runs
  // after the insert.
  if (outcome != KeyOutcome::kIssued) return true;
  Prepared(sql::kSetKey).Bind(1, phone_id).Bind(2, credentials.fresh_hash).Step();
  return sqlite3_changes(db_) == 1;
}

Activation SqliteStore::Activate(const std::string& phone_id, const DeviceInfo& device,
                                 const Credentials& credentials, bool gift, int64_t now) {
  // Taken before the transaction opens, so a rollback on an early return runs while the lock is
  // still held.
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Activation result;
  result.key = DecideKey(ReadKey(phone_id, nullptr), credentials);
  if (result.key == KeyOutcome::kRefused || result.key == KeyOutcome::kTooMany) return result;
  BindDevice(Prepared(sql::kActivate), phone_id, device, now).Step();
  if (!KeepKey(result.key, phone_id, credentials)) return Refused();
  if (gift) {
    // The first call changes one row and grants the gift; a later one finds gift_given at 1,
    // changes none and grants nothing.
    Prepared(sql::kGiveGift).Bind(1, phone_id).Step();
    result.gift_granted = sqlite3_changes(db_) == 1;
  }
  Statement& read = Prepared(sql::kReadGameData).Bind(1, phone_id);
  if (read.Step()) {
    result.best_score = read.Int(0);
    result.level_scores = read.Text(1);
    result.level_stars = read.Text(2);
  }
  read.Reset();
  transaction.Commit();
  return result;
}

KeyOutcome SqliteStore::SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                                   const Credentials& credentials, const Upload& upload,
                                   int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  int64_t verified = 0;
  KeyOutcome outcome = DecideKey(ReadKey(phone_id, &verified), credentials);
  if (outcome == KeyOutcome::kRefused || outcome == KeyOutcome::kTooMany) return outcome;
  BindDevice(Prepared(sql::kUpload), phone_id, device, now)
      .Bind(7, upload.score)
      .Bind(8, upload.gems)
      .Bind(9, upload.level_scores)
      .Bind(10, upload.level_stars)
      .Step();
  // Returning here rolls the upload back too.
  if (!KeepKey(outcome, phone_id, credentials)) return KeyOutcome::kRefused;
  // Only a score above the verified one is queued: with 500 verified, 500 queues nothing and 501
  // does. A new device counts as 0.
  if (!upload.replay.empty() && upload.score > verified) {
    // A newer recording replaces those still waiting; one already taken stays.
    Prepared(sql::kDropWaitingJobs).Bind(1, phone_id).Step();
    Prepared(sql::kQueueJob)
        .Bind(1, phone_id)
        .Bind(2, upload.score)
        .Bind(3, upload.replay)
        .Bind(4, now)
        .Step();
  }
  transaction.Commit();
  return outcome;
}

std::vector<LeaderEntry> SqliteStore::Top(int limit) {
  std::lock_guard lock(mutex_);
  Statement& top = Prepared(sql::kTop).Bind(1, static_cast<int64_t>(limit));
  std::vector<LeaderEntry> entries;
  while (top.Step()) entries.push_back({top.Text(0), top.Int(1), top.Text(2)});
  top.Reset();
  return entries;
}

std::optional<DeviceRecord> SqliteStore::Find(const std::string& phone_id) {
  std::lock_guard lock(mutex_);
  Statement& find = Prepared(sql::kFind).Bind(1, phone_id);
  if (!find.Step()) return std::nullopt;
  DeviceRecord r;
  // The numbers follow the column order of kFind; the two must change together.
  r.phone_id = find.Text(0);
  r.tag = find.Text(1);
  r.activated = find.Int(2) != 0;
  r.gift_given = find.Int(3) != 0;
  r.best_score = find.Int(4);
  r.gems = find.Int(5);
  r.level_scores = find.Text(6);
  r.level_stars = find.Text(7);
  r.device = {find.Text(8), find.Text(9), find.Text(10)};
  r.first_seen = find.Int(11);
  r.last_seen = find.Int(12);
  r.uploads = find.Int(13);
  r.key_hash = find.Text(14);
  r.verified_score = find.Int(15);
  find.Reset();
  return r;
}

std::optional<OwnEntry> SqliteStore::FindByKeyTag(const std::string& key_tag) {
  std::lock_guard lock(mutex_);
  Statement& find = Prepared(sql::kFindByKeyTag).Bind(1, key_tag);
  if (!find.Step()) return std::nullopt;
  OwnEntry entry{find.Text(0), find.Int(1), find.Int(2), find.Int(3) > 0};
  find.Reset();
  return entry;
}

std::optional<VerifyJob> SqliteStore::TakeJob(int64_t now, int64_t lease) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement& pick = Prepared(
      "SELECT id, phone_id, score, replay, attempts FROM verify_jobs WHERE taken_at <= $1 "
      "ORDER BY id LIMIT 1");
  // Waiting jobs have 0 in taken_at, and a taken one comes back when its lease is over: with now
  // 1000 and lease 60, a job taken at 940 can be given out again, one taken at 941 cannot.
  pick.Bind(1, now - lease);
  if (!pick.Step()) return std::nullopt;
  VerifyJob job{pick.Int(0), pick.Text(1), pick.Int(2), pick.Text(3), pick.Int(4) + 1};
  pick.Reset();
  Prepared("UPDATE verify_jobs SET taken_at = $2, attempts = attempts + 1 WHERE id = $1")
      .Bind(1, job.id)
      .Bind(2, now)
      .Step();
  transaction.Commit();
  return job;
}

void SqliteStore::FinishJob(const VerifyJob& job, std::optional<int64_t> verified) {
  std::lock_guard lock(mutex_);
  // One transaction, so a job cannot vanish without its score being kept. Without a verified score
  // only the job goes; one lower than stored, say 650 against 700, leaves the 700.
  Transaction transaction(db_);
  Prepared(sql::kDeleteJob).Bind(1, job.id).Step();
  if (verified) Prepared(sql::kRaiseVerified).Bind(1, job.phone_id).Bind(2, *verified).Step();
  transaction.Commit();
}

// Taken jobs count as well, since their rows stay until FinishJob.
int64_t SqliteStore::QueuedJobs() {
  std::lock_guard lock(mutex_);
  Statement& count = Prepared(sql::kCountJobs);
  count.Step();
  int64_t queued = count.Int(0);
  count.Reset();
  return queued;
}

}  // namespace server
