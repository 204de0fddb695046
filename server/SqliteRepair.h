#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace server {

// What the check of a database file at start found and did.
struct RepairReport {
  bool damaged = false;
  std::string reason;              // why the file counted as damaged
  std::filesystem::path moved_to;  // where the damaged file went
  int64_t rows_kept = 0;           // rows carried over into the fresh file
};

// Checks a SQLite file before the store opens it: a file that does not open as a database or
// fails its integrity check is moved aside (as FILE.damaged-TIME, with its write-ahead log), a
// fresh file is made by create (which lays out the schema and closes it), and every row of the
// old file that still reads is copied into the tables and columns both share. A missing or sound
// file is left as it is. Throws StoreError when the file cannot be moved or the fresh one made.
RepairReport RepairIfDamaged(const std::filesystem::path& file,
                             const std::function<void(const std::filesystem::path&)>& create);

}  // namespace server
