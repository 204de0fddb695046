/*
 * Puts PrefStore through failures of the file beneath it: read-only folders, unreadable files,
 * full disks, foreign locks, damaged pages and processes killed during a repair. The usual course
 * is to save known values, cause the failure, check what the open store still answers and reports,
 * then remove the cause and reopen the file to see what reached it. Reports are checked through
 * the log lines and the toast text, both shared by the whole process, so the order of taking the
 * log and resetting the overlay matters. Tests that need a small or read-only volume are skipped
 * where none can be set up.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/CleanState.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/platform/PhoneMessages.h"
#include "engine/render/Overlay.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/web/Web.h"

using engine::Log;
using engine::Overlay;
using engine::PrefStore;
namespace fs = std::filesystem;

namespace {

class PrefStoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  // Taking the log also empties it, so the count covers the time since the last take. Asking twice
  // around a step tells whether that step logged anything.
  static int PrefLineCount() {
    int n = 0;
    // With start position 0, rfind can match only at the beginning of the line; the comparison
    // then adds 1 or 0.
    for (const auto& line : Log::Take()) n += line.rfind("prefs:", 0) == 0;
    return n;
  }
  // The store is destroyed on return, which closes the file. Callers can then read, copy or damage
  // the main file alone, with no log beside it.
  static void Save(const std::string& path, int gems, int high) {
    auto store = PrefStore::OpenFile(path);
    store->SetInt("GemNum", gems);
    store->SetInt("HIGHSCORES_0", high);
    store->SetString("ServerHost", "http://h/");
  }
};

// Another program's connection holding the write lock of the file.
class HeldLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. If another connection has the lock, held() is false and the test's premise fails.
  explicit HeldLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Closing rolls back the open transaction, so leaving the scope frees the lock even without
  // Release().
  ~HeldLock() { sqlite3_close(db_); }
  bool held() const { return held_; }
  void Release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

TEST_F(PrefStoreFaultTest, AReadOnlyFolderKeepsThePlayersValuesAndSavesOnceItIsWritable) {
  SmallDisk disk(1 << 20);
  TempFolder plain;
  const bool mounted = disk.ok();
  // Permission bits do not stop root, so without a mounted disk the folder could not be made
  // read-only for it.
  if (!mounted && geteuid() == 0)
    GTEST_SKIP() << "root ignores folder permissions and " << disk.why();
  const std::string folder = mounted ? disk.path() : plain.path();
  const std::string path = folder + "/prefs.sqlite";
  Save(path, 12, 800);
  // The byte comparison further down looks at the main file alone, so no value may be left in a
  // log.
  ASSERT_FALSE(fs::exists(path + "-wal")) << "a closed store leaves no log";
  // Both ways return true on success. Mode 0555 leaves the file's own permissions alone but lets
  // nothing be created beside it, and SQLite's write-ahead logging needs such files.
  auto makeReadOnly = [&](bool readOnly) {
    if (mounted) return disk.SetReadOnly(readOnly);
    return chmod(folder.c_str(), readOnly ? 0555 : 0755) == 0;
  };
  ASSERT_TRUE(makeReadOnly(true));
  const std::string before = TempFolder::Read(path);

  auto store = PrefStore::OpenFile(path);
  EXPECT_FALSE(store->writable());
  EXPECT_EQ(store->GetInt("GemNum"), 12);
  EXPECT_EQ(store->GetInt("HIGHSCORES_0"), 800);
  EXPECT_EQ(store->GetString("ServerHost"), "http://h/");
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
  EXPECT_EQ(PrefLineCount(), 1);

  store->SetInt("GemNum", 14);
  store->SetInt("logTime", 3);
  EXPECT_EQ(store->GetInt("GemNum"), 14) << "a write that waits reads back as written";
  // One for GemNum and one for logTime: these are the keys that wait.
  EXPECT_EQ(store->pending(), 2u);
  EXPECT_EQ(std::get<int>(store->All().at("logTime")), 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(TempFolder::Read(path), before) << "nothing is written beside or into the file";
  // Clears the first notice, so that a second one raised by the flush would show in the check
  // below.
  Overlay::Reset();

  ASSERT_TRUE(makeReadOnly(false));
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->pending(), 0u);
  EXPECT_EQ(Overlay::ToastText(), "") << "the player is told once";
  // The first store must be gone before the reopening, so that the values come from the file and
  // not from its memory.
  store.reset();
  auto again = PrefStore::OpenFile(path);
  EXPECT_EQ(again->GetInt("GemNum"), 14);
  EXPECT_EQ(again->GetInt("logTime"), 3);
  EXPECT_EQ(again->GetInt("HIGHSCORES_0"), 800);
}

// Copies the parts of a store that is still open, whose values are then only in its log, as a
// killed run or a backup taken meanwhile leaves them.
void CopyOpenStore(const std::string& from, const std::string& to,
                   std::initializer_list<const char*> parts) {
  // The empty part names the main file itself. copy_file throws if the target exists, so a copy
  // needs a fresh name.
  for (const char* part : parts) fs::copy_file(from + part, to + part);
}

// The newest values sit only in the log, and SQLite cannot open the file as usual: the values
// shown are still the player's, and writes made meanwhile start from them.
TEST_F(PrefStoreFaultTest, ValuesOnlyInTheLogAreReadWhereSQLiteCannotOpenTheFile) {
  TempFolder first;
  const std::string original = first.File("prefs.sqlite");
  // Stays open to the end of the test: closing it would move the log's content into the main file
  // and remove the log the copies depend on.
  auto writer = PrefStore::OpenFile(original);
  writer->SetInt("GemNum", 3);
  writer->SetInt("HIGHSCORES_0", 484450);
  writer->SetString("ServerHost", "http://h/");
  ASSERT_GT(fs::file_size(original + "-wal"), 0u);
  auto expectPlayersValues = [](PrefStore& store) {
    EXPECT_EQ(store.GetInt("GemNum"), 3);
    EXPECT_EQ(store.GetInt("HIGHSCORES_0"), 484450);
    EXPECT_EQ(store.GetString("ServerHost"), "http://h/");
  };

  {
    SCOPED_TRACE("another program holds the file in exclusive locking mode after a kill");
    TempFolder dir;
    const std::string path = dir.File("prefs.sqlite");
    CopyOpenStore(original, path, {"", "-wal", "-shm"});
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    // Exclusive mode takes hold at the next access, hence the SELECT. The connection then keeps
    // its lock after the statement has ended.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM prefs",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto store = PrefStore::OpenFile(path);
    EXPECT_FALSE(store->writable());
    expectPlayersValues(*store);
    // Reads 3 and writes 4. Had the store fallen back to defaults, this would write 1, and the
    // check after reopening would tell.
    store->SetInt("GemNum", store->GetInt("GemNum") + 1);
    EXPECT_FALSE(store->Flush());
    // Closing the other connection gives up its lock; the same store can now save without being
    // reopened.
    sqlite3_close(other);
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto again = PrefStore::OpenFile(path);
    EXPECT_EQ(again->GetInt("GemNum"), 4);
    EXPECT_EQ(again->GetInt("HIGHSCORES_0"), 484450);
  }

  SmallDisk disk(1 << 20);
  // Placed after the first block because that one needs no special disk and runs anywhere.
  if (!disk.ok()) GTEST_SKIP() << "no read-only folder: " << disk.why();
  {
    SCOPED_TRACE("a read-only copy that left the log's index out");
    const std::string path = disk.File("prefs.sqlite");
    // Without the -shm index SQLite has to build one before it can read the log, which the
    // read-only folder prevents.
    CopyOpenStore(original, path, {"", "-wal"});
    ASSERT_TRUE(disk.SetReadOnly(true));
    auto store = PrefStore::OpenFile(path);
    EXPECT_FALSE(store->writable());
    expectPlayersValues(*store);
    // 3 + 2 gives the 5 expected below; starting from the default 0 would give 2.
    store->SetInt("GemNum", store->GetInt("GemNum") + 2);
    ASSERT_TRUE(disk.SetReadOnly(false));
    EXPECT_TRUE(store->Flush());
    store.reset();
    auto again = PrefStore::OpenFile(path);
    EXPECT_EQ(again->GetInt("GemNum"), 5);
    EXPECT_EQ(again->GetInt("HIGHSCORES_0"), 484450);
    EXPECT_EQ(again->GetString("ServerHost"), "http://h/");
  }
  {
    SCOPED_TRACE("a copy whose log's last transaction was torn");
    // Becomes the last transaction in the log, the one torn below. Reading must stop before it and
    // give 3, as expectPlayersValues wants; a reader that ignored the checksum would give 6.
    writer->SetInt("GemNum", 6);
    const std::string path = disk.File("torn.sqlite");
    CopyOpenStore(original, path, {"", "-wal"});
    std::string log = TempFolder::Read(path + "-wal");
    // A frame is a short header followed by a whole page, so 100 bytes from the end lies in page
    // data. XOR with a nonzero value is certain to change the byte.
    log[log.size() - 100] ^= 0x5a;  // in the page of its last frame: the checksum fails
    TempFolder::Write(path + "-wal", log);
    ASSERT_TRUE(disk.SetReadOnly(true));
    auto store = PrefStore::OpenFile(path);
    EXPECT_FALSE(store->writable());
    expectPlayersValues(*store);
    ASSERT_TRUE(disk.SetReadOnly(false));
  }
}

// A file whose values cannot be read at all (here: no permission to read it): what the game sets
// meanwhile it sets from defaults, so once the file reads again none of it replaces a saved
// value; values of keys the file lacks are saved.
TEST_F(PrefStoreFaultTest, WritesMadeWhileTheSavedValuesCannotBeReadNeverReplaceThem) {
  TempFolder dir;
  const std::string path = dir.File("prefs.sqlite");
  Save(path, 3, 496760);
  // Root reads any file: the blind run is a child with an ordinary user id.
  constexpr uid_t kNobody = 65534;
  // The child must own the file to change its mode, and the folder so that SQLite can create its
  // log there.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  }
  // The user id is given up in a child because a process that drops root this way cannot take it
  // back.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first: after setuid the process no longer has the right to change it. The
    // distinct exit codes tell the parent which check failed, since gtest failures recorded in a
    // child do not reach it.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(10);
    // Mode 0 shuts out the owner too, yet the owner may still change the mode back later.
    if (chmod(path.c_str(), 0) != 0) _exit(11);
    auto store = PrefStore::OpenFile(path);
    // The file holds 3, so 0 shows that the store is answering from defaults.
    if (store->GetInt("GemNum") != 0) _exit(12);  // not a blind run after all
    store->SetInt("GemNum", 2);
    store->SetInt("HIGHSCORES_0", 17900);
    store->SetInt("logTime", 1);
    if (store->Flush()) _exit(13);
    if (chmod(path.c_str(), 0644) != 0) _exit(14);
    // The file reads again, so this flush settles the blind writes: 17900 must not replace the
    // saved 496760, while logTime, which the file lacks, goes in.
    if (!store->Flush()) _exit(15);
    // Set after the file became readable, so this is an ordinary write and no longer a blind one.
    store->SetInt("GemNum", 3);
    // This run goes on with what it set.
    if (store->GetInt("GemNum") != 3 || store->GetInt("HIGHSCORES_0") != 17900) _exit(16);
    if (!store->FlushAtQuit()) _exit(17);
    // _exit runs no destructors, so the store is never closed here. What the parent finds was
    // saved by the flushes and not by a close.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the blind run stopped at its check " << WEXITSTATUS(status);
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("GemNum"), 3);
  EXPECT_EQ(store->GetInt("HIGHSCORES_0"), 496760);
  EXPECT_EQ(store->GetString("ServerHost"), "http://h/");
  EXPECT_EQ(store->GetInt("logTime"), 1) << "a key the file lacked is saved";
}

TEST_F(PrefStoreFaultTest, AFullDiskKeepsWritesPendingUntilThereIsRoomAgain) {
  SmallDisk disk(512 << 10);
  if (!disk.ok()) GTEST_SKIP() << "no full-disk test: " << disk.why();
  const std::string path = disk.File("prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  store->SetInt("GemNum", 5);
  // Filled after a first successful write, so the failure meets a store that was already working.
  disk.Fill();

  // Values larger than anything the log has room for.
  const std::string big(96 << 10, 'g');
  // 96 << 10 is 98304 bytes, or 24 pages of 4096 bytes.
  store->SetString("big", big);
  store->SetInt("GemNum", 6);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("GemNum"), 6);
  EXPECT_EQ(store->pending(), 2u);
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
  EXPECT_EQ(PrefLineCount(), 1) << "one line for the failure, not one per write";
  EXPECT_FALSE(store->Flush());
  // The count above emptied the log, so 0 means that the failed flush added no line of its own.
  EXPECT_EQ(PrefLineCount(), 0);

  disk.Free();
  EXPECT_TRUE(store->Flush());
  EXPECT_EQ(PrefLineCount(), 1) << "saving works again";
  store.reset();
  auto again = PrefStore::OpenFile(path);
  EXPECT_EQ(again->GetString("big"), big);
  EXPECT_EQ(again->GetInt("GemNum"), 6);
}

TEST_F(PrefStoreFaultTest, AFullDiskAtStartUpStillGivesTheSavedValues) {
  SmallDisk disk(512 << 10);
  if (!disk.ok()) GTEST_SKIP() << "no full-disk test: " << disk.why();
  const std::string path = disk.File("prefs.sqlite");
  Save(path, 9, 450);
  // Here the disk is full before the store opens, unlike in the test above, so opening and reading
  // have to manage without room.
  disk.Fill();
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("GemNum"), 9);
  EXPECT_EQ(store->GetInt("HIGHSCORES_0"), 450);
  // Too large to be stored now. The failed write must neither disturb the values already read nor
  // make the store treat its file as damaged.
  store->SetString("big", std::string(96 << 10, 'g'));
  EXPECT_EQ(store->GetInt("GemNum"), 9);
  EXPECT_TRUE(store->movedAside().empty()) << "a full disk says nothing about the file";
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
}

TEST_F(PrefStoreFaultTest, ALockHeldByAnotherProgramNeverFreezesAWrite) {
  TempFolder dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  // Writes once before the lock is taken, so the table exists and only the lock stands in the way
  // afterwards.
  store->SetInt("GemNum", 1);
  HeldLock lock(path);
  ASSERT_TRUE(lock.held());

  const auto start = std::chrono::steady_clock::now();
  for (int i = 2; i <= 10; ++i) store->SetInt("GemNum", i);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  // Waiting for the lock cost 2 s per write before.
  EXPECT_LT(spent.count(), 0.5);
  EXPECT_EQ(store->GetInt("GemNum"), 10);
  // Pending counts keys and not writes: nine writes to GemNum leave one entry, holding the last
  // value, 10.
  EXPECT_EQ(store->pending(), 1u);
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
  store->Retry();
  EXPECT_EQ(store->pending(), 1u) << "tried again only after a pause";

  lock.Release();
  // An explicit flush tries at once and has no pause to wait out.
  EXPECT_TRUE(store->Flush());
  // A second store on the same file proves that the value is on disk, as the first could answer
  // from memory.
  EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("GemNum"), 10);
}

TEST_F(PrefStoreFaultTest, AWriteStillPendingAtQuitIsTriedOnceMoreAndNamedWhenLost) {
  TempFolder dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  {
    HeldLock lock(path);
    store->SetInt("GemNum", 4);
    store->SetInt("HIGHSCORES_0", 700);
    // Drops the lines of the two failed writes, so that what follows holds just the line from
    // quitting.
    Log::Take();
    EXPECT_FALSE(store->FlushAtQuit());
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("GemNum, HIGHSCORES_0"), std::string::npos) << lines[0];
  }
  // The lock went with its scope. The failed attempt kept both writes pending, so calling again
  // still saves them.
  EXPECT_TRUE(store->FlushAtQuit());
  EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("HIGHSCORES_0"), 700);
}

// The table's pages of a store, and the rows on each, from SQLite's page statistics.
std::vector<std::pair<int, int>> TableLeaves(const std::string& path) {
  std::vector<std::pair<int, int>> out;
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' "
                     "ORDER BY pageno",
                     -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    out.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1)});
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST_F(PrefStoreFaultTest, ADamagedStoreKeepsEveryRowThatStillReads) {
  TempFolder dir;
  const std::string path = dir.File("prefs.sqlite");
  constexpr int kRows = 300;
  // The padding makes 300 rows take over 60,000 bytes, more than a dozen pages, so there are rows
  // before, between and after the damaged ones. The number in the text ties a value to its key.
  auto value = [](int i) { return "value " + std::to_string(i) + std::string(200, '.'); };
  {
    auto store = PrefStore::OpenFile(path);
    for (int i = 0; i < kRows; ++i) store->SetString("key" + std::to_string(i), value(i));
    store->SetInt("GemNum", 77);
  }
  auto leaves = TableLeaves(path);
  // With 6 leaves the damaged indexes are 2 and 4, which stay in range and leave 0, 1, 3 and 5
  // whole.
  ASSERT_GE(leaves.size(), 6u);
  // Two pages in the middle, a page apart, lose their page type.
  std::string bytes = TempFolder::Read(path);
  int lost = 0;
  for (size_t at : {leaves.size() / 3, leaves.size() / 3 + 2}) {
    // Pages count from 1, so page 5 starts at byte 16384. The first byte of a table page gives its
    // type, and 0 is no valid type.
    bytes[size_t(leaves[at].first - 1) * 4096] = 0;
    lost += leaves[at].second;
  }
  TempFolder::Write(path, bytes);

  auto store = PrefStore::OpenFile(path);
  ASSERT_FALSE(store->movedAside().empty());
  EXPECT_EQ(TempFolder::Read(store->movedAside()), bytes) << "the damaged file is kept as found";
  // The 1 is GemNum; the rows counted on the two broken pages are taken off.
  EXPECT_EQ(store->salvaged(), kRows + 1 - lost);
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kRepaired);
  EXPECT_EQ(PrefLineCount(), 1);
  auto all = store->All();
  EXPECT_EQ(int(all.size()), kRows + 1 - lost);
  for (const auto& [key, v] : all) {
    // GemNum holds an int, and asking the variant for a string would throw.
    if (key == "GemNum") continue;
    // Cutting off "key" leaves the row's number, so key12 must hold value(12). This catches
    // salvaged rows that were paired with the wrong value.
    EXPECT_EQ(std::get<std::string>(v), value(std::stoi(key.substr(3)))) << key;
  }
  EXPECT_EQ(store->GetInt("GemNum"), 77) << "rows after the damage are kept";
  EXPECT_EQ(store->GetString("key0"), value(0)) << "rows before it too";

  store.reset();
  auto again = PrefStore::OpenFile(path);
  EXPECT_TRUE(again->movedAside().empty());
  EXPECT_EQ(int(again->All().size()), kRows + 1 - lost) << "the repaired values were saved";
}

// A child repairs a damaged store and is killed at moments spread over the time a repair takes;
// whatever moment the kill comes, the next open has every row.
TEST_F(PrefStoreFaultTest, AKillDuringARepairLosesNoRow) {
  TempFolder dir;
  const std::string damaged = dir.File("damaged.sqlite");
  constexpr int kRows = 2000;
  {
    auto store = PrefStore::OpenFile(damaged);
    store->SetInt("GemNum", 3);
    for (int i = 0; i < kRows; ++i)
      store->SetString("key" + std::to_string(i), std::string(200, 'r'));
  }
  // A page that belongs to nothing (the header's page count marked stale so that it counts): the
  // check finds it, every row still reads.
  std::string bytes = TempFolder::Read(damaged) + std::string(4096, '\0');
  // SQLite trusts the page count in the header only while two counters there agree. Changing this
  // one makes it go by the file's size, which includes the added page.
  bytes[95] = char(bytes[95] + 1);
  TempFolder::Write(damaged, bytes);
  // Only puts a fresh copy of the damaged file at the path; the repair happens when a store opens
  // it.
  auto repairAt = [&](const std::string& path) {
    fs::copy_file(damaged, path, fs::copy_options::overwrite_existing);
  };
  // Times one whole repair on this machine, copying included, to spread the kills below over that
  // span.
  const auto start = std::chrono::steady_clock::now();
  {
    repairAt(dir.File("timed.sqlite"));
    auto store = PrefStore::OpenFile(dir.File("timed.sqlite"));
    ASSERT_FALSE(store->movedAside().empty()) << "the damage is not seen";
    ASSERT_EQ(store->salvaged(), kRows + 1);
  }
  const std::chrono::duration<double> repair = std::chrono::steady_clock::now() - start;
  Log::Take();

  constexpr int kRounds = 16;
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string path = dir.File("prefs" + std::to_string(round) + ".sqlite");
    repairAt(path);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Ends a stuck child even if the parent stops before it can kill it.
      alarm(30);
      PrefStore::OpenFile(path);
      _exit(0);
    }
    // Round 0 kills at once, round 8 after half the measured time and round 15 after 15/16 of it.
    std::this_thread::sleep_for(repair * round / kRounds);
    // A child that has already ended keeps its process id until waitpid, so the signal cannot hit
    // some other process.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that finished its repair before the signal adds 0.
    killed += WIFSIGNALED(status);
    auto store = PrefStore::OpenFile(path);
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(store->GetInt("GemNum"), 3);
    EXPECT_EQ(int(store->All().size()), kRows + 1);
    // Neither working file may outlive the next open, whether that open finished the repair or
    // began it again.
    EXPECT_FALSE(fs::exists(path + ".repairing"));
    EXPECT_FALSE(fs::exists(path + ".repaired"));
  }
  // At least 9 of the 16 kills must land; otherwise the rounds would mostly have checked finished
  // repairs.
  EXPECT_GT(killed, kRounds / 2) << "most kills came before the repair ended";
}

// What a kill leaves at each step of a repair, and what the next start makes of it.
TEST_F(PrefStoreFaultTest, ARepairCutShortIsFinishedOrDoneAgainAtTheNextStart) {
  // The flags say which files the kill left: the damaged store at its own path or at .bad-1, and
  // the new one as .repaired when complete or .repairing when not.
  struct Case {
    const char* name;
    bool damagedInPlace, damagedMovedAside, repairComplete, repairHalfBuilt;
  } cases[] = {
      {"killed while the repaired store was built", true, false, false, true},
      {"killed once it was complete", true, false, true, false},
      {"killed once the damaged store was moved aside", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string path = dir.File("prefs.sqlite");
    Save(path, 3, 800);
    // The damage keeps every row: a page that belongs to nothing, counted because the header's
    // page count is marked stale.
    std::string damaged = TempFolder::Read(path) + std::string(4096, '\0');
    damaged[95] = char(damaged[95] + 1);
    // Must come before the damaged bytes are written: it turns the sound file into the finished
    // repair and frees the path for them.
    if (c.repairComplete) fs::rename(path, path + ".repaired");
    if (c.damagedInPlace) TempFolder::Write(path, damaged);
    if (c.damagedMovedAside) TempFolder::Write(path + ".bad-1", damaged);
    if (c.repairHalfBuilt) TempFolder::Write(path + ".repairing", "SQLite format 3");
    Log::Take();

    auto store = PrefStore::OpenFile(path);
    EXPECT_TRUE(store->writable());
    EXPECT_EQ(store->GetInt("GemNum"), 3);
    EXPECT_EQ(store->GetInt("HIGHSCORES_0"), 800);
    EXPECT_EQ(Overlay::ToastText(), PrefStore::kRepaired);
    EXPECT_EQ(PrefLineCount(), 1);
    for (const char* left : {".repaired", ".repairing"})
      EXPECT_FALSE(fs::exists(path + left)) << left;
    // In the first two cases this start moves the damaged store aside. In the third it is already
    // there, and moving it again would create .bad-2.
    EXPECT_EQ(TempFolder::Read(path + ".bad-1"), damaged) << "the damaged store is kept once";
    EXPECT_FALSE(fs::exists(path + ".bad-2"));
    // The toast outlives the store; left standing, it would satisfy the next case's check by
    // itself.
    Overlay::Reset();
  }
}

TEST_F(PrefStoreFaultTest, TheProgramsFramesRetryAPendingWriteUntilItLands) {
  TempFolder dir;
  {
    // The inner scope destroys the runner and the scene before the state is reset at the end.
    engine::Scene scene;
    engine::HeadlessRunner runner(scene);
    engine::DesktopServices::Options options;
    options.dataDir = dir.path();
    options.headless = true;
    engine::DesktopServices::Start(scene, options);
    const std::string path = dir.File("prefs.sqlite");
    {
      HeldLock lock(path);
      ASSERT_TRUE(lock.held());
      // Start has made the store in the data folder the current one. The lock on that file makes
      // this write fail and wait.
      PrefStore::Current().SetInt("GemNum", 8);
      runner.Frame();
      EXPECT_EQ(PrefStore::Current().pending(), 1u);
    }
    // Nothing but frames runs now; the next try comes a second after the last.
    std::this_thread::sleep_for(std::chrono::duration<double>(PrefStore::kRetrySeconds + 0.05));
    // One frame after the pause is enough; no write or flush call prompts the retry.
    runner.Frame();
    EXPECT_EQ(PrefStore::Current().pending(), 0u);
    EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("GemNum"), 8);
  }
  // Start changed state shared by the process, including a current store whose file is in dir, so
  // it is reset while that folder still exists.
  ResetAllState();
}

}  // namespace
