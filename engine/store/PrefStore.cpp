#include "engine/store/PrefStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/render/Overlay.h"
#include "engine/store/DataFolder.h"
#include "engine/store/WalImage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";
// Long enough to ride over another program's single commit, far short of a frame.
constexpr int kBusyMilliseconds = 4;
constexpr double kNoticeSeconds = 4;

struct Holder {
  std::unique_ptr<PrefStore> store;
};
const Service<Holder> g_holder;
std::unique_ptr<PrefStore>& Installed() { return g_holder.get().store; }

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The parts of a store beside its file: the write-ahead log, a rollback journal and the log's
// shared-memory index.
constexpr const char* kParts[] = {"-wal", "-journal", "-shm"};

// The first "<path>.bad-N" that is free, so an older backup is never overwritten.
std::string FreeBackupName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string name = path + ".bad-" + std::to_string(n);
    bool free = !Exists(name);
    for (const char* part : kParts) free = free && !Exists(name + part);
    if (free) return name;
  }
}

// Moves whatever is left of a damaged store beside it; the shared-memory index is rebuilt from
// the rest, so a file of that name is removed (anything else there is moved too).
bool MoveAside(const std::string& path, const std::string& backup) {
  bool ok = true;
  for (const char* part : {"", "-wal", "-journal", "-shm"}) {
    const std::string from = path + part;
    if (!Exists(from)) continue;
    std::error_code ec;
    if (std::string(part) == "-shm" && fs::is_regular_file(fs::symlink_status(from, ec)))
      fs::remove(from, ec);
    else
      fs::rename(from, backup + part, ec);
    ok = ok && !ec;
  }
  return ok;
}

// Removes a store file and every part beside it.
void RemoveStore(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  for (const char* part : kParts) fs::remove(path + part, ignored);
}

// Why a store cannot be taken as it is before SQLite sees it, or empty: the file or a part
// beside it is not a file, or the file is too short to be one (the smallest holds a 512-byte
// page) and no log beside it holds a page either.
std::string MisShapen(const std::string& path) {
  std::error_code ec;
  if (Exists(path) && !fs::is_regular_file(path, ec)) return "not a file";
  for (const char* part : kParts)
    if (Exists(path + part) && !fs::is_regular_file(fs::symlink_status(path + part, ec)))
      return std::string(part + 1) + " is not a file";
  if (!Exists(path)) return "";
  const uintmax_t size = fs::file_size(path, ec);
  if (ec || size >= 512) return "";
  const uintmax_t log = Exists(path + "-wal") ? fs::file_size(path + "-wal", ec) : 0;
  if (!ec && log >= 32 + 24 + 512) return "";
  return "cut short to " + std::to_string(size) + " bytes";
}

// Errors that say nothing about the file's content: it cannot be written (a read-only folder or
// file, a full or failing disk) or another program holds it. Such a file is read, never moved.
bool Unwritable(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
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

int ClampToInt(sqlite3_int64 v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

PrefStore::Entry ColumnEntry(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER)
    return ClampToInt(sqlite3_column_int64(stmt, column));
  return ColumnText(stmt, column);
}

// A file name as a "file:" address, every byte that could mean something there escaped.
std::string FileUri(const std::string& path, const char* query) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '.' || c == '-' || c == '_') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out + "?" + query;
}

// Reads the rows of the prefs table one stretch at a time: where a page is damaged, the reading
// goes on from the first row after it that can be reached. Answers the rows kept, or nothing when
// the table could not be read at all.
std::optional<int> ReadRows(sqlite3* db, std::map<std::string, PrefStore::Entry>& out) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return std::nullopt;
  }
  int rows = 0;
  bool reached = false;
  int64_t next = INT64_MIN;
  auto start = [&](int64_t from) {
    sqlite3_reset(stmt);
    sqlite3_bind_int64(stmt, 1, from);
    return sqlite3_step(stmt);
  };
  // Reads on from `next`; answers SQLITE_DONE at the end, else the error that stopped it.
  auto readOn = [&] {
    int rc = start(next);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
      reached = true;
      const int64_t rowid = sqlite3_column_int64(stmt, 0);
      if (sqlite3_column_type(stmt, 1) == SQLITE_TEXT) {
        out[ColumnText(stmt, 1)] = ColumnEntry(stmt, 2);
        ++rows;
      }
      if (rowid == INT64_MAX) return SQLITE_DONE;
      next = rowid + 1;
    }
    if (rc == SQLITE_DONE) reached = true;
    return rc;
  };
  auto readable = [&](int64_t from) {
    int rc = start(from);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  // Each probe is one seek; a file damaged everywhere still ends at once.
  int budget = 4096;
  while (budget > 0 && readOn() != SQLITE_DONE) {
    // The page holding `next` is damaged. Jumps of doubling length find a start that reads, then
    // halving steps find the first such start, so no row of the next sound page is skipped. The
    // rowids the store makes start at 1.
    int64_t bad = next < 0 ? 0 : next, step = 1, good = 0;
    bool found = false;
    while (--budget > 0) {
      const int64_t probe = bad > INT64_MAX - step ? INT64_MAX : bad + step;
      if (readable(probe)) {
        good = probe;
        found = true;
        break;
      }
      if (probe == INT64_MAX) break;
      bad = probe;
      step = step > INT64_MAX / 2 ? INT64_MAX : step * 2;
    }
    if (!found) break;
    while (good - bad > 1 && --budget > 0) {
      const int64_t mid = bad + (good - bad) / 2;
      (readable(mid) ? good : bad) = mid;
    }
    next = good;
  }
  sqlite3_finalize(stmt);
  if (!reached) return std::nullopt;
  return rows;
}

// Reads a file's rows without writing to it or beside it if it can: first as usual (which takes
// the newest values from its log), then, when SQLite cannot open it so (another program holds
// it, or the folder is read-only and lacks the log's index), from a private copy of the file
// with its log's committed transactions laid over it.
std::optional<int> ReadFileRows(const std::string& path,
                                std::map<std::string, PrefStore::Entry>& out) {
  const bool hadIndex = Exists(path + "-shm");
  std::optional<int> rows;
  auto read = [&](sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::map<std::string, PrefStore::Entry> found;
    rows = ReadRows(db, found);
    if (rows) out = std::move(found);
  };
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(FileUri(path, "mode=ro").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) == SQLITE_OK)
    read(db);
  sqlite3_close_v2(db);
  std::error_code ec;
  if (!hadIndex && fs::is_regular_file(fs::symlink_status(path + "-shm", ec)))
    fs::remove(path + "-shm", ec);
  if (rows) return rows;

  std::optional<std::string> image = WalImage(path);
  if (!image) return std::nullopt;
  // Marked as a file without a log: the copy has none, its transactions are in it.
  if (image->size() >= 100 && (*image)[18] == 2 && (*image)[19] == 2)
    (*image)[18] = (*image)[19] = 1;
  db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
          SQLITE_OK &&
      sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(image->data()),
                          sqlite3_int64(image->size()), sqlite3_int64(image->size()),
                          SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
    read(db);
  sqlite3_close_v2(db);
  return rows;
}

// Writes a complete store holding the rows into a file of that name (replacing whatever was
// there) and closes it, so that renaming it puts every row in place at once. Answers an
// SQLite result code; error names a failure.
int BuildStore(const std::string& path, const std::map<std::string, PrefStore::Entry>& rows,
               std::string* error) {
  RemoveStore(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* insert = nullptr;
  auto step = [&](const char* sql) {
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  };
  step("PRAGMA synchronous=FULL");
  step("BEGIN IMMEDIATE");
  step(kSchema);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert,
                            nullptr);
  for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value))
      sqlite3_bind_int64(insert, 2, *i);
    else
      sqlite3_bind_text(insert, 2, std::get<std::string>(value).data(),
                        int(std::get<std::string>(value).size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  step("COMMIT");
  if (rc != SQLITE_OK && error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) rc = SQLITE_IOERR;
  if (rc != SQLITE_OK) RemoveStore(path);
  return rc;
}

// A repair that a kill cut short: once the repaired store is complete (under its second name)
// it goes into place, whatever of the damaged store is still there moved aside first; a
// repaired store that was still being built is dropped, and the damaged store it was built
// from, still in place, is repaired again.
void FinishRepair(const std::string& path) {
  const std::string built = path + ".repaired";
  if (Exists(built)) {
    std::error_code ec;
    if (MoveAside(path, FreeBackupName(path))) {
      fs::rename(built, path, ec);
      if (!ec) {
        Log::Write("prefs: finished the repair of " + path + " that was cut short");
        Overlay::SetNotice(PrefStore::kRepaired, kNoticeSeconds);
      }
    }
  }
  RemoveStore(path + ".repairing");
}
}  // namespace

std::unique_ptr<PrefStore> PrefStore::OpenMemory() {
  std::unique_ptr<PrefStore> store(new PrefStore());
  std::string error;
  if (store->Open(":memory:", &error) != Failure::None) {
    Log::Write("prefs: cannot make a memory store (" + error + "); values are kept in a map");
    store->Close();
  }
  return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenFile(const std::string& path) {
  std::unique_ptr<PrefStore> store(new PrefStore());
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) DataFolder::MakeFolders(parent.string());
  store->path_ = path;
  FinishRepair(path);

  std::string error = MisShapen(path);
  Failure failure = error.empty() ? store->Open(path, &error) : Failure::Damaged;
  if (failure == Failure::None) {
    store->All();  // what reads answer should the file stop answering
    return store;
  }
  store->Close();

  if (failure == Failure::Damaged) {
    if (store->Repair(error)) return store;
  } else if (Exists(path)) {
    // Values set before these are read would be set from defaults.
    store->blind_ = !ReadFileRows(path, store->known_);
  }
  store->CannotSave(error);
  return store;
}

bool PrefStore::Repair(const std::string& why) {
  const std::string& path = path_;
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) salvaged_ = ReadFileRows(path, known_).value_or(0);
  // Built complete under one name, renamed when it is; the damaged store stays in place until
  // then, so a kill at any moment leaves one of them to start from (see FinishRepair).
  const std::string building = path + ".repairing", built = path + ".repaired";
  std::string error;
  const std::string backup = FreeBackupName(path);
  if (BuildStore(building, known_, &error) != SQLITE_OK) {
    Log::Write("prefs: " + path + " is damaged (" + why + ") and cannot be repaired (" + error +
               "); " + std::to_string(salvaged_) + " values that could be read are kept in memory");
    salvaged_ = 0;
    return false;
  }
  fs::rename(building, built, ec);
  if (ec) RemoveStore(building);
  // A repaired store left complete is put in place by the next start (FinishRepair).
  if (ec || !MoveAside(path, backup)) {
    Log::Write("prefs: " + path + " is damaged (" + why + ") and cannot be moved aside");
    salvaged_ = 0;
    return false;
  }
  fs::rename(built, path, ec);
  movedAside_ = backup;
  Log::Write("prefs: " + path + " was damaged (" + why + "); kept it as " + backup +
             " and carried over the " + std::to_string(salvaged_) + " values that could be read");
  Overlay::SetNotice(salvaged_ > 0 ? kRepaired : kDamaged, kNoticeSeconds);
  if (ec) return false;
  std::string reopen;
  if (Open(path, &reopen) == Failure::None) return true;
  Close();
  return false;
}

PrefStore::Failure PrefStore::Open(const std::string& filename, std::string* error) {
  const bool memory = filename == ":memory:";
  int rc = SQLITE_OK;
  // Made whole under another name, so a store too short to hold a page is always damage.
  if (!memory && !Exists(filename)) {
    const std::string fresh = filename + ".new";
    std::error_code ec;
    if ((rc = BuildStore(fresh, {}, error)) != SQLITE_OK)
      return Unwritable(rc) ? Failure::Unwritable : Failure::Damaged;
    fs::rename(fresh, filename, ec);
    if (ec) {
      RemoveStore(fresh);
      *error = ec.message();
      return Failure::Unwritable;
    }
  }
  rc = sqlite3_open_v2(filename.c_str(), &db_,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code, const std::string& what) {
    *error = what.empty() ? std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) : what;
    return Unwritable(code) ? Failure::Unwritable : Failure::Damaged;
  };
  if (rc != SQLITE_OK) return fail(rc, "");
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  if (!memory && sqlite3_db_readonly(db_, "main") == 1)
    return fail(SQLITE_READONLY, "the file is read-only");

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
  return Failure::None;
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

std::optional<PrefStore::Entry> PrefStore::Read(const std::string& key) const {
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (get_) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(get_);
    std::optional<Entry> out;
    if (rc == SQLITE_ROW) out = ColumnEntry(get_, 0);
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    if (rc == SQLITE_ROW) return known_[key] = *out;
    if (rc == SQLITE_DONE) {
      known_.erase(key);
      return std::nullopt;
    }
    // Another program holds the file or the disk fails: the value as last seen.
  }
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  return std::nullopt;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
  std::optional<Entry> e = Read(key);
  const int* i = e ? std::get_if<int>(&*e) : nullptr;
  return i ? *i : fallback;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  std::optional<Entry> e = Read(key);
  const std::string* s = e ? std::get_if<std::string>(&*e) : nullptr;
  return s ? *s : fallback;
}

bool PrefStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

void PrefStore::SetInt(const std::string& key, int value) { Put(key, value); }

void PrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PrefStore::DeleteKey(const std::string& key) { Put(key, std::nullopt); }

void PrefStore::Put(const std::string& key, std::optional<Entry> value) {
  if (value)
    known_[key] = *value;
  else
    known_.erase(key);
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    it->second = std::move(value);
    return;
  }
  pending_[key] = std::move(value);
  // While saving fails, writes wait for the next try rather than each paying for a failure.
  if (!failing_)
    TryWrites();
  else
    Retry();
}

bool PrefStore::WriteOne(const std::string& key, const std::optional<Entry>& value) {
  sqlite3_stmt* stmt = value ? set_ : delete_;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (value) {
    if (const int* i = std::get_if<int>(&*value)) {
      sqlite3_bind_int64(stmt, 2, *i);
    } else {
      const std::string& s = std::get<std::string>(*value);
      sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

bool PrefStore::TryWrites() {
  lastTry_ = std::chrono::steady_clock::now();
  if (!db_ && !path_.empty()) {
    // The file could not be written when the store was opened: see whether it can be now. A
    // file that reads as damaged is left alone until the next start.
    std::string error;
    if (Open(path_, &error) != Failure::None) {
      Close();
      CannotSave(error);
      return false;
    }
    if (blind_) KeepSavedValues();
  }
  if (!db_) {
    // Not even a memory database: the map is all there is.
    pending_.clear();
    return true;
  }
  bool ok = true;
  if (pending_.size() == 1) {
    ok = WriteOne(pending_.begin()->first, pending_.begin()->second);
  } else {
    ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
      ok = WriteOne(it->first, it->second);
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    CannotSave(why);
    return false;
  }
  if (failing_)
    Log::Write("prefs: saving works again; " + std::to_string(pending_.size()) +
               " waiting values written");
  failing_ = false;
  pending_.clear();
  return true;
}

void PrefStore::KeepSavedValues() {
  blind_ = false;
  std::string keys;
  for (auto it = pending_.begin(); it != pending_.end();) {
    sqlite3_bind_text(get_, 1, it->first.data(), int(it->first.size()), SQLITE_TRANSIENT);
    const bool saved = sqlite3_step(get_) == SQLITE_ROW;
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    if (!saved) {
      ++it;
      continue;
    }
    keys += (keys.empty() ? "" : ", ") + it->first;
    unsaved_.insert(*it);
    it = pending_.erase(it);
  }
  if (!unsaved_.empty())
    Log::Write("prefs: " + path_ + " can be read again; " + std::to_string(unsaved_.size()) +
               " values set while it could not be read are not saved over it: " + keys);
}

void PrefStore::CannotSave(const std::string& why) {
  if (!failing_)
    Log::Write("prefs: cannot save to " + path_ + " (" + why + "); " +
               std::to_string(known_.size()) +
               " values are kept in memory and saving is tried again");
  failing_ = true;
  if (!toldCannotSave_) {
    toldCannotSave_ = true;
    Overlay::SetNotice(kCannotSave, kNoticeSeconds);
  }
}

void PrefStore::Retry() {
  if (pending_.empty()) return;
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - lastTry_;
  if (since.count() >= kRetrySeconds) TryWrites();
}

bool PrefStore::Flush() { return pending_.empty() || TryWrites(); }

bool PrefStore::FlushAtQuit() {
  if (Flush()) return true;
  std::string keys;
  for (const auto& [key, value] : pending_) keys += (keys.empty() ? "" : ", ") + key;
  Log::Write("prefs: " + std::to_string(pending_.size()) +
             " values could not be saved before quitting: " + keys);
  return false;
}

std::map<std::string, PrefStore::Entry> PrefStore::All() const {
  std::map<std::string, Entry> out;
  int rc = SQLITE_DONE;
  if (all_) {
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) out[ColumnText(all_, 0)] = ColumnEntry(all_, 1);
    sqlite3_reset(all_);
  }
  if (rc == SQLITE_DONE && all_)
    known_ = out;
  else
    out = known_;
  for (const auto* writes : {&unsaved_, &pending_}) {
    for (const auto& [key, value] : *writes) {
      if (value)
        out[key] = *value;
      else
        out.erase(key);
    }
  }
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
