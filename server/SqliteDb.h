#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// Opens (creating it when missing) a database for one of the server's stores: write-ahead log,
// a 5 s wait on a busy lock. Throws StoreError naming the file.
sqlite3* OpenSqlite(const std::filesystem::path& file);

// Runs statements that return no rows; throws StoreError with SQLite's message.
void ExecSqlite(sqlite3* db, const char* sql);

// One prepared statement; every failure throws StoreError.
class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const std::string& sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, const std::string& text);
  SqliteStatement& Bind(int index, int64_t value);
  // Steps once: true while a row is there. A failure resets the statement before it throws.
  bool Step();
  int64_t Int(int column) const;
  std::string Text(int column) const;
  // Ready to run again, with no values bound.
  void Reset();

 private:
  void Check(int rc) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace server
