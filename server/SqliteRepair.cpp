/*
 * Checks a SQLite file and, when it is damaged, carries what still reads into a fresh one.
 * RepairIfDamaged asks Damage for a reason, renames the file and its log, has the caller's
 * function make the new file, attaches the old one under the name old and lets CopyTable go
 * through the fresh file's tables. The order matters: the old file must be out of the way before
 * the fresh one is made under its name. SQLite errors while copying cost rows but raise no
 * exception.
 */
#include "server/SqliteRepair.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <optional>
#include <vector>

#include "server/Store.h"

namespace server {

namespace {

std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Empty when the file opens and passes the quick check, else why not.
std::string Damage(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string reason;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    reason = db ? sqlite3_errmsg(db) : "cannot open";
  } else {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) {
      reason = sqlite3_errmsg(db);
    } else {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        std::string result = ColumnText(stmt, 0);
        if (result != "ok") reason = "integrity check: " + result.substr(0, 200);
      } else {
        reason = sqlite3_errmsg(db);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return reason;
}

// An SQL error gives an empty or shorter list, not a throw. So when no old file could be attached,
// the old columns come out empty and CopyTable copies nothing.
std::vector<std::string> Strings(sqlite3* db, const std::string& sql, int column) {
  std::vector<std::string> out;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) out.push_back(ColumnText(stmt, column));
  }
  sqlite3_finalize(stmt);
  return out;
}

// Copies the rows of one table that read, one stretch at a time: where a page is damaged the
// copy goes on from the first rowid after it that can be reached (doubling jumps, then halving
// steps), as the game's own store does.
int64_t CopyTable(sqlite3* db, const std::string& table) {
  std::vector<std::string> fresh =
      Strings(db, "PRAGMA main.table_info(" + QuoteName(table) + ")", 1);
  std::vector<std::string> old = Strings(db, "PRAGMA old.table_info(" + QuoteName(table) + ")", 1);
  std::string columns;
  std::string marks;
  int count = 0;
  for (const std::string& name : fresh) {
    bool shared = false;
    for (const std::string& other : old) shared = shared || other == name;
    // A column the old table lacks is left out of the insert and takes the fresh table's default.
    if (!shared) continue;
    columns += (count ? ", " : "") + QuoteName(name);
    marks += count ? ", ?" : "?";
    ++count;
  }
  if (count == 0) return 0;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  std::string select = "SELECT rowid, " + columns + " FROM old." + QuoteName(table) +
                       " WHERE rowid >= ?1 ORDER BY rowid";
  // OR IGNORE skips a row that breaks a uniqueness or NOT NULL rule, such as a key already there,
  // and lets the others in.
  std::string insert = "INSERT OR IGNORE INTO main." + QuoteName(table) + " (" + columns +
                       ") VALUES (" + marks + ")";
  int64_t rows = 0;
  // Rows are written once the reading is over: a damaged page met inside a transaction spoils
  // the transaction's writes.
  std::vector<std::vector<sqlite3_value*>> kept;
  if (sqlite3_prepare_v2(db, select.c_str(), -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, insert.c_str(), -1, &write, nullptr) == SQLITE_OK) {
    int64_t next = INT64_MIN;
    auto start = [&](int64_t from) {
      sqlite3_reset(read);
      sqlite3_bind_int64(read, 1, from);
      return sqlite3_step(read);
    };
    // Keeps rows from next up to the end or the first error. After each row next is one past it,
    // so a restart repeats none; the largest rowid has no successor and counts as the end.
    auto read_on = [&] {
      int rc = start(next);
      for (; rc == SQLITE_ROW; rc = sqlite3_step(read)) {
        std::vector<sqlite3_value*> values;
        // A column's value lasts only until the next step, so each is duplicated; column 0 is the
        // rowid, hence i + 1.
        for (int i = 0; i < count; ++i)
          values.push_back(sqlite3_value_dup(sqlite3_column_value(read, i + 1)));
        kept.push_back(std::move(values));
        int64_t rowid = sqlite3_column_int64(read, 0);
        if (rowid == INT64_MAX) return SQLITE_DONE;
        next = rowid + 1;
      }
      return rc;
    };
    // Reaching the end counts as readable, so the search past damage at the tail can stop there.
    auto readable = [&](int64_t from) {
      int rc = start(from);
      return rc == SQLITE_ROW || rc == SQLITE_DONE;
    };
    int budget = 4096;  // each probe is one seek; a file damaged everywhere still ends soon
    while (budget > 0 && read_on() != SQLITE_DONE) {
      int64_t bad = next < 0 ? 0 : next, step = 1, good = 0;
      bool found = false;
      // Doubling jumps: with bad at 100 and rows readable again from 110, the probes are 101, 103,
      // 107 and 115, which leaves bad at 107 and good at 115.
      while (--budget > 0) {
        int64_t probe = bad > INT64_MAX - step ? INT64_MAX : bad + step;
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
      // Halving between them: 111 reads, 109 does not, 110 does, so reading goes on at 110. If the
      // budget runs out early, good is still a place that read.
      while (good - bad > 1 && --budget > 0) {
        int64_t mid = bad + (good - bad) / 2;
        (readable(mid) ? good : bad) = mid;
      }
      next = good;
    }
  }
  sqlite3_finalize(read);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (std::vector<sqlite3_value*>& values : kept) {
    for (int i = 0; i < count; ++i)
      sqlite3_bind_value(write, i + 1, values[static_cast<size_t>(i)]);
    // An ignored row also ends with SQLITE_DONE, but it changes nothing and is not counted.
    if (sqlite3_step(write) == SQLITE_DONE && sqlite3_changes(db) > 0) ++rows;
    sqlite3_reset(write);
    for (sqlite3_value* value : values) sqlite3_value_free(value);
  }
  sqlite3_finalize(write);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return rows;
}

// Attaches the old file as "old"; true when its schema reads.
bool Attach(sqlite3* db, const std::filesystem::path& file, const char* mode) {
  std::string uri = "file:";
  for (char c : file.string()) {
    // These three have a meaning in a URI and are written as hex escapes: a question mark is 0x3F
    // and becomes %3F.
    if (c == '?' || c == '#' || c == '%') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 15];
    } else {
      uri += c;
    }
  }
  uri += mode;
  sqlite3_stmt* attach = nullptr;
  bool attached = false;
  if (sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS old", -1, &attach, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(attach, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    attached = sqlite3_step(attach) == SQLITE_DONE;
  }
  sqlite3_finalize(attach);
  if (!attached) return false;
  // Attaching alone need not read the schema; this count does. After a failure the name old is
  // freed for the next try.
  if (sqlite3_exec(db, "SELECT count(*) FROM old.sqlite_master", nullptr, nullptr, nullptr) ==
      SQLITE_OK) {
    return true;
  }
  sqlite3_exec(db, "DETACH DATABASE old", nullptr, nullptr, nullptr);
  return false;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

}  // namespace

RepairReport RepairIfDamaged(const std::filesystem::path& file,
                             const std::function<void(const std::filesystem::path&)>& create) {
  RepairReport report;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return report;
  report.reason = Damage(file);
  if (report.reason.empty()) return report;
  report.damaged = true;

  std::filesystem::path aside = file;
  aside += ".damaged-" + UtcStamp();
  // A taken name gets -2, -3 and so on, so an earlier damaged file is not overwritten.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += ".damaged-" + UtcStamp() + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) throw StoreError("cannot move the damaged " + file.string() + " aside: " + ec.message());
  report.moved_to = aside;
  // SQLite looks for the log under the database's name plus -wal, so it is moved along with the
  // file; left behind, it would lie beside the fresh one.
  for (const char* suffix : {"-wal"}) {
    std::filesystem::path from = file.string() + suffix;
    if (std::filesystem::exists(from, ec))
      std::filesystem::rename(from, aside.string() + suffix, ec);
  }
  // The shared-memory index is rebuilt from the file and its log.
  std::filesystem::remove(file.string() + "-shm", ec);

  create(file);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) !=
      SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    throw StoreError("sqlite: cannot open the fresh " + file.string() + ": " + message);
  }
  // Read as it was if it can (its log included), else as a file nothing changes; never written.
  for (const char* mode : {"?mode=ro", "?mode=ro&immutable=1"}) {
    if (Attach(db, aside, mode)) break;
  }
  // Tables come from the fresh file, so one found only in the old file is not copied; the pattern
  // leaves out SQLite's own, such as sqlite_sequence.
  std::vector<std::string> tables = Strings(
      db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
      0);
  for (const std::string& table : tables) report.rows_kept += CopyTable(db, table);
  sqlite3_close(db);
  return report;
}

}  // namespace server
