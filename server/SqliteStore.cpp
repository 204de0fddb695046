/*
 * Keeps device records in an SQLite file through a single connection guarded by a mutex. Each
 * public call takes the lock, fetches a cached statement from Prepared, binds its parameters and
 * steps through the rows. Activate groups its statements in a transaction; the other calls need
 * one statement each. SQLite failures are thrown as StoreError.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include "server/Sql.h"

namespace server {

namespace {

// SQLite numbers its parameters "?1"; the shared statements are written "$1".
std::string ToSqliteParameters(const char* sql) {
  // Every '$' is replaced, so a shared statement must not contain one for another purpose.
  std::string text(sql);
  for (char& c : text) {
    if (c == '$') c = '?';
  }
  return text;
}

}  // namespace

// Owns one prepared statement. key_ is the pointer to the shared SQL text, which Prepared compares
// to find it again.
class SqliteStore::Statement {
 public:
  Statement(sqlite3* db, const char* key) : db_(db), key_(key) {
    std::string text = ToSqliteParameters(key);
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }

  const char* key() const { return key_; }

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as NewTag() in BindDevice
    // may die after the call.
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  // Answers true while a row is there.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied before Reset, which could change it.
    std::string message = sqlite3_errmsg(db_);
    Reset();
    throw StoreError("sqlite: " + message);
  }
  int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
  std::string Text(int column) {
    // The text is fetched before its size, since the fetch may convert the value and so change the
    // byte count. NULL becomes an empty string.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
                : std::string();
  }
  void Reset() {
    sqlite3_reset(stmt_);
    // A reset alone keeps the old parameters; clearing sets them to NULL, so nothing carries over
    // to the next use.
    sqlite3_clear_bindings(stmt_);
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  const char* key_;
  sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Rolls the transaction back when a call leaves early.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so any wait for another process happens here, before
  // work is done.
  explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // If COMMIT fails, done_ stays false and the destructor rolls back.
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
  int rc =
      sqlite3_open_v2(file.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails; it holds the message and must
    // still be closed. It is null only when memory ran out.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("sqlite: cannot open " + file.string() + ": " + message);
  }
  // Set before the first statement, so that the setup below also waits up to 5 seconds for a lock.
  sqlite3_busy_timeout(db_, 5000);
  try {
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode a commit survives a crash of the server; only a power cut may lose the last
    // moments, and commits need no disk flush.
    Exec("PRAGMA synchronous=NORMAL");
    Exec(sql::kSchema);
    Exec(sql::kTopIndex);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the connection is closed here.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() {
  // Statements must be finalized first: sqlite3_close refuses a connection that still has some.
  statements_.clear();
  sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw StoreError("sqlite: " + text);
  }
}

SqliteStore::Statement& SqliteStore::Prepared(const char* sql) {
  for (auto& statement : statements_) {
    // Compares addresses, not text, so pass the constants from Sql.h. They are inline variables,
    // with one pointer for the whole program.
    if (statement->key() == sql) {
      // SQLite rejects binding to a statement that has been stepped but not reset.
      statement->Reset();
      return *statement;
    }
  }
  // The vector holds pointers, so references handed out earlier stay valid when it grows.
  statements_.push_back(std::make_unique<Statement>(db_, sql));
  return *statements_.back();
}

// The parameters $1 to $6 that the activation and the upload share.
SqliteStore::Statement& SqliteStore::BindDevice(Statement& statement, const std::string& phone_id,
                                                const DeviceInfo& device, int64_t now) {
  // A new tag is made on each call but stored only when the row is inserted.
  return statement.Bind(1, phone_id)
      .Bind(2, NewTag())
      .Bind(3, now)
      .Bind(4, device.ratio)
      .Bind(5, device.pname)
      .Bind(6, device.emails);
}

Activation SqliteStore::Activate(const std::string& phone_id, const DeviceInfo& device, bool gift,
                                 int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  BindDevice(Prepared(sql::kActivate), phone_id, device, now).Step();
  Activation result;
  if (gift) {
    Prepared(sql::kGiveGift).Bind(1, phone_id).Step();
    // Must directly follow the update. The first gift turns gift_given from 0 to 1 and changes one
    // row; a repeat matches none and gives 0.
    result.gift_granted = sqlite3_changes(db_) == 1;
  }
  Statement& read = Prepared(sql::kReadGameData).Bind(1, phone_id);
  if (read.Step()) {
    result.best_score = read.Int(0);
    result.level_scores = read.Text(1);
    result.level_stars = read.Text(2);
  }
  // Ends the read before the commit; the strings were already copied out.
  read.Reset();
  transaction.Commit();
  return result;
}

void SqliteStore::SaveUpload(const std::string& phone_id, const DeviceInfo& device,
                             const Upload& upload, int64_t now) {
  std::lock_guard lock(mutex_);
  // A single statement is atomic by itself, so no Transaction is needed.
  BindDevice(Prepared(sql::kUpload), phone_id, device, now)
      .Bind(7, upload.score)
      .Bind(8, upload.gems)
      .Bind(9, upload.level_scores)
      .Bind(10, upload.level_stars)
      .Step();
}

std::vector<LeaderEntry> SqliteStore::Top(int limit) {
  std::lock_guard lock(mutex_);
  Statement& top = Prepared(sql::kTop).Bind(1, static_cast<int64_t>(limit));
  std::vector<LeaderEntry> entries;
  while (top.Step()) entries.push_back({top.Text(0), top.Int(1)});
  // Step has already returned false here; the reset also clears the bound limit.
  top.Reset();
  return entries;
}

std::optional<DeviceRecord> SqliteStore::Find(const std::string& phone_id) {
  std::lock_guard lock(mutex_);
  Statement& find = Prepared(sql::kFind).Bind(1, phone_id);
  // Without a row the statement has run to its end, so no read stays open.
  if (!find.Step()) return std::nullopt;
  DeviceRecord r;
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
  // Only one row was stepped, so the statement is still active; without the reset its read would
  // stay open until the next use.
  find.Reset();
  return r;
}

}  // namespace server
