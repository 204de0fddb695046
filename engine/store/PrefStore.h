#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store: ints and strings by key in SQLite. Every write is committed when it is
// made (write-ahead log, synchronous NORMAL), so killing the process loses at most the write in
// flight. Saved data never stops the game: a file that cannot be opened or is damaged is moved
// aside under a backup name and a fresh store starts with defaults.
class PrefStore {
 public:
  using Entry = std::variant<int, std::string>;

  // The store in that file, created when missing. Never fails: when no file store can be had the
  // answer keeps its values in memory (and the reason is logged).
  static std::unique_ptr<PrefStore> OpenFile(const std::string& path);
  // A store that keeps its values in memory only (tests).
  static std::unique_ptr<PrefStore> OpenMemory();
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // The int under key; fallback when the key is missing or holds a string.
  int GetInt(const std::string& key, int fallback = 0) const;
  // The string under key; fallback when the key is missing or holds an int.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const;
  // Store a value, replacing whatever the key held; committed before it returns.
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Every stored key and value.
  std::map<std::string, Entry> All() const;

  // The file behind the store; empty for a memory store.
  const std::string& path() const { return path_; }
  // The backup name a damaged file was moved to when this store was opened; empty otherwise.
  const std::string& movedAside() const { return movedAside_; }

  // The store the game uses: a memory store until Install or OpenInDataFolder.
  static PrefStore& Current();
  static void Install(std::unique_ptr<PrefStore> store);
  // Installs the store "prefs.sqlite" of the data folder (DataFolder).
  static void OpenInDataFolder();
  // Installs a fresh memory store.
  static void Reset();

 private:
  PrefStore() = default;
  bool Open(const std::string& filename, std::string* error, bool* damaged);
  void Close();
  void Write(const char* what, const std::string& key, sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string path_;
  std::string movedAside_;
};

}  // namespace engine
