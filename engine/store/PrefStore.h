#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store: ints and strings by key in SQLite. Every write is committed when it is
// made (write-ahead log, synchronous NORMAL), so killing the process loses at most the write in
// flight. Saved data never stops the game and the player keeps what they had:
// - a file that can be read but not written (a read-only folder, a full disk, an I/O error, another
//   program holding it) gives its values, the newest in its log included, and writes wait in
//   memory; when even its values cannot be read, writes made meanwhile never replace a value the
//   file holds once it can be read;
// - a damaged file (one too short to be a store included) is moved aside under a backup name and
//   every row that still reads is carried over into a fresh file, which is built under another
//   name and put in place complete, so a kill during the repair loses nothing;
// - a write that fails (a full disk, another program holding the file) stays pending, reads back
//   as written, and is tried again until it lands or the program quits.
// The player is told once on screen when progress cannot be saved or saved data was repaired.
// No call waits on another program for more than a few milliseconds.
class PrefStore {
 public:
  using Entry = std::variant<int, std::string>;

  // What the player is told, once per store.
  static constexpr const char* kCannotSave = "Progress cannot be saved";
  static constexpr const char* kRepaired = "Saved data was repaired";
  static constexpr const char* kDamaged = "Saved data was damaged and reset";
  // Seconds of wall time between two tries of pending writes.
  static constexpr double kRetrySeconds = 1.0;

  // The store in that file, created when missing. Never fails: when the file cannot be written
  // the values it holds are read into memory and writes wait for it (the reason is logged).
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
  // Store a value, replacing whatever the key held; committed before it returns unless saving
  // fails, when it stays pending (and reads back as written).
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Every stored key and value, pending writes included.
  std::map<std::string, Entry> All() const;

  // Tries the pending writes again once kRetrySeconds have passed since the last try; nothing
  // otherwise. The frame loop calls it every frame.
  void Retry();
  // Tries the pending writes now; answers whether none is left. At quit, with a log line naming
  // what is lost.
  bool Flush();
  bool FlushAtQuit();
  // Writes that have not reached the file.
  size_t pending() const { return pending_.size(); }

  // The file behind the store; empty for a memory store.
  const std::string& path() const { return path_; }
  // Whether the file is open for writing (false while its values are only kept in memory).
  bool writable() const { return db_ != nullptr && set_ != nullptr; }
  // The backup name a damaged file was moved to when this store was opened; empty otherwise.
  const std::string& movedAside() const { return movedAside_; }
  // Rows carried over from the damaged file.
  int salvaged() const { return salvaged_; }

  // The store the game uses: a memory store until Install or OpenInDataFolder.
  static PrefStore& Current();
  static void Install(std::unique_ptr<PrefStore> store);
  // Installs the store "prefs.sqlite" of the data folder (DataFolder).
  static void OpenInDataFolder();
  // Installs a fresh memory store.
  static void Reset();

 private:
  enum class Failure { None, Damaged, Unwritable };
  PrefStore() = default;
  Failure Open(const std::string& filename, std::string* error);
  void Close();
  // Keeps the values of a file that cannot be written, read without writing anything.
  bool ReadWithoutWriting(const std::string& path);
  // Moves the damaged file aside and puts a fresh one with the rows that still read in its
  // place; answers whether the fresh one is open.
  bool Repair(const std::string& why);
  // Moves the waiting writes of keys the file holds to unsaved_, once the file reads again.
  void KeepSavedValues();
  void Put(const std::string& key, std::optional<Entry> value);
  bool TryWrites();
  bool WriteOne(const std::string& key, const std::optional<Entry>& value);
  void CannotSave(const std::string& why);
  std::optional<Entry> Read(const std::string& key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string path_;
  std::string movedAside_;
  int salvaged_ = 0;
  // Every value as last read or written, answered when the file cannot be read.
  mutable std::map<std::string, Entry> known_;
  // Writes not in the file yet; none for a deleted key.
  std::map<std::string, std::optional<Entry>> pending_;
  // The file's values could not be read when it was opened.
  bool blind_ = false;
  // Writes kept in memory only, for the rest of the run: made while the file's values could not
  // be read, to keys the file holds.
  std::map<std::string, std::optional<Entry>> unsaved_;
  std::chrono::steady_clock::time_point lastTry_{};
  bool toldCannotSave_ = false;
  bool failing_ = false;
};

}  // namespace engine
