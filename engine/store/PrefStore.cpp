#include "engine/store/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";

std::unique_ptr<PrefStore>& Installed() {
  static std::unique_ptr<PrefStore> store;
  return store;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The first "<path>.bad-N" that is free, so an older backup is never overwritten.
std::string FreeBackupName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string name = path + ".bad-" + std::to_string(n);
    if (!Exists(name) && !Exists(name + "-wal")) return name;
  }
}

// Moves the damaged store and its log beside it; the shared-memory index is rebuilt from them.
bool MoveAside(const std::string& path, const std::string& backup) {
  std::error_code ec;
  fs::rename(path, backup, ec);
  if (ec) return false;
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code ignored;
    if (Exists(path + suffix)) fs::rename(path + suffix, backup + suffix, ignored);
  }
  std::error_code ignored;
  fs::remove(path + "-shm", ignored);
  return true;
}

// Errors that say nothing about the file itself: another program holds it, the disk is full or
// failing. Such a file is left alone.
bool Transient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// The first column of the first row of a pragma, or empty.
std::string PragmaText(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::string out;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(stmt);
    if (*rc == SQLITE_ROW) {
      if (const unsigned char* t = sqlite3_column_text(stmt, 0))
        out = reinterpret_cast<const char*>(t);
      *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return out;
}
}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
  std::unique_ptr<PrefStore> store(new PrefStore());
  std::string error;
  bool damaged = false;
  if (!store->Open(":memory:", &error, &damaged)) {
    Log::Write("prefs: cannot make a memory store (" + error + "); nothing will be kept");
    store->Close();
  }
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::string& path) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) DataFolder::MakeFolders(parent.string());

  std::string error;
  bool damaged = false;
  store->path_ = path;
  if (store->Open(path, &error, &damaged)) return store;
  store->Close();

  if (damaged && Exists(path)) {
    std::string backup = FreeBackupName(path);
    if (MoveAside(path, backup)) {
      std::string why = error;
      if (store->Open(path, &error, &damaged)) {
        store->movedAside_ = backup;
        Log::Write("prefs: " + path + " could not be opened (" + why + "); kept it as " + backup +
                   " and started with default values");
        return store;
      }
      store->Close();
    }
  }
  Log::Write("prefs: cannot use " + path + " (" + error +
             "); values are kept in memory for this run only");
  store->path_.clear();
  if (!store->Open(":memory:", &error, &damaged)) store->Close();
  return store;
}

bool PrefStore::Open(const std::string& filename, std::string* error, bool* damaged) {
  *damaged = false;
  bool memory = filename == ":memory:";
  int rc =
      sqlite3_open_v2(filename.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code, const std::string& what) {
    *error = what.empty() ? std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) : what;
    *damaged = !Transient(code);
    return false;
  };
  if (rc != SQLITE_OK) return fail(rc, "");
  sqlite3_busy_timeout(db_, 2000);

  // Nothing is written before the file is known to be ours, so a moved-aside file stays as found.
  std::string check = PragmaText(db_, "PRAGMA quick_check", &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check);
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "");
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT value FROM prefs WHERE key = ?1"},
      {&set_,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&all_, "SELECT key, value FROM prefs ORDER BY key"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    // A "prefs" table of another shape is not our file.
    if (rc != SQLITE_OK) return fail(rc, "");
  }

  std::string mode = PragmaText(db_, "PRAGMA journal_mode=WAL", &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  if (!memory && mode != "wal")
    return fail(SQLITE_ERROR, "journal mode " + mode + " instead of wal");
  PragmaText(db_, "PRAGMA synchronous=NORMAL", &rc);
  if (rc != SQLITE_OK) return fail(rc, "");
  return true;
}

void PrefStore::Close() {
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &all_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

PrefStore::~PrefStore() { Close(); }

int PrefStore::GetInt(const std::string& key, int fallback) const {
  if (!get_) return fallback;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int out = fallback;
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(get_, 0);
    out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return out;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  if (!get_) return fallback;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::string out = fallback;
  if (sqlite3_step(get_) == SQLITE_ROW && sqlite3_column_type(get_, 0) == SQLITE_TEXT) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    out.assign(text, static_cast<size_t>(sqlite3_column_bytes(get_, 0)));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return out;
}

bool PrefStore::HasKey(const std::string& key) const {
  if (!get_) return false;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return found;
}

void PrefStore::Write(const char* what, const std::string& key, sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE)
    Log::Write(std::string("prefs: could not ") + what + " \"" + key +
               "\": " + sqlite3_errmsg(db_));
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void PrefStore::SetInt(const std::string& key, int value) {
  if (!set_) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(set_, 2, value);
  Write("save", key, set_);
}

void PrefStore::SetString(const std::string& key, const std::string& value) {
  if (!set_) return;
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Write("save", key, set_);
}

void PrefStore::DeleteKey(const std::string& key) {
  if (!delete_) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  Write("delete", key, delete_);
}

std::map<std::string, PrefStore::Entry> PrefStore::All() const {
  std::map<std::string, Entry> out;
  if (!all_) return out;
  while (sqlite3_step(all_) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
    if (sqlite3_column_type(all_, 1) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(all_, 1);
      out[key] = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    } else {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(all_, 1));
      out[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(all_, 1)));
    }
  }
  sqlite3_reset(all_);
  return out;
}

PrefStore& PrefStore::Current() {
  auto& store = Installed();
  if (!store) store = OpenMemory();
  return *store;
}

void PrefStore::Install(std::unique_ptr<PrefStore> store) { Installed() = std::move(store); }

void PrefStore::OpenInDataFolder() {
  DataFolder::Ensure();
  Install(OpenFile(DataFolder::File("prefs.sqlite")));
}

void PrefStore::Reset() { Install(OpenMemory()); }

}  // namespace engine
