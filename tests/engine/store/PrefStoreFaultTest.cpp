/*
 * These tests put PrefStore through read-only folders, full disks, locks held by another
 * connection and damaged pages, and check that no value the player has is lost silently. A write
 * that cannot reach the file waits in the store, reads back as if it had been saved, and lands
 * through Flush, FlushAtQuit or the program's frames. Trouble is told once through an Overlay
 * toast and a log line starting with "prefs:", so the tests count both. Final values are read
 * through a second store on the same path, which proves they are in the file and not just in
 * memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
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
  // Taking the log empties it, so each call counts only the lines since the last one. That is how
  // a test can expect 1 and then 0 for the same lasting fault.
  static int PrefLineCount() {
    int n = 0;
    for (const auto& line : Log::Take()) n += line.rfind("prefs:", 0) == 0;
    return n;
  }
  // The store closes when this returns, so the caller finds a finished file with no log beside it.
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
  explicit HeldLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    // BEGIN IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // write and hold nothing yet.
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Closing the connection rolls back its open transaction, so the lock also ends with the scope
  // when Release was not called.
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
  // Without a mounted disk the test falls back to chmod, which does not stop root from writing, so
  // that pairing is skipped.
  if (!mounted && geteuid() == 0)
    GTEST_SKIP() << "root ignores folder permissions and " << disk.why();
  const std::string folder = mounted ? disk.path() : plain.path();
  const std::string path = folder + "/prefs.sqlite";
  Save(path, 12, 800);
  ASSERT_FALSE(fs::exists(path + "-wal")) << "a closed store leaves no log";
  auto makeReadOnly = [&](bool readOnly) {
    if (mounted) return disk.SetReadOnly(readOnly);
    return chmod(folder.c_str(), readOnly ? 0555 : 0755) == 0;
  };
  ASSERT_TRUE(makeReadOnly(true));
  // The bytes are taken after the folder is locked and compared after the failed Flush, to show
  // that the file was not touched.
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
  // Two keys wait, GemNum and logTime; HIGHSCORES_0 is already in the file and is not counted.
  EXPECT_EQ(store->pending(), 2u);
  EXPECT_EQ(std::get<int>(store->All().at("logTime")), 3);
  EXPECT_FALSE(store->Flush());
  EXPECT_EQ(TempFolder::Read(path), before) << "nothing is written beside or into the file";
  // Clearing the toast here lets the empty text after the later Flush prove that no second message
  // was shown.
  Overlay::Reset();

  ASSERT_TRUE(makeReadOnly(false));
  EXPECT_TRUE(store->Flush());
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(store->pending(), 0u);
  EXPECT_EQ(Overlay::ToastText(), "") << "the player is told once";
  // The first store is closed before the file is opened again, so the values below come from disk.
  store.reset();
  auto again = PrefStore::OpenFile(path);
  EXPECT_EQ(again->GetInt("GemNum"), 14);
  EXPECT_EQ(again->GetInt("logTime"), 3);
  EXPECT_EQ(again->GetInt("HIGHSCORES_0"), 800);
}

TEST_F(PrefStoreFaultTest, AFullDiskKeepsWritesPendingUntilThereIsRoomAgain) {
  SmallDisk disk(512 << 10);
  if (!disk.ok()) GTEST_SKIP() << "no full-disk test: " << disk.why();
  const std::string path = disk.File("prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  store->SetInt("GemNum", 5);
  disk.Fill();

  // Values larger than anything the log has room for.
  const std::string big(96 << 10, 'g');
  // 96 KiB does not fit on the filled disk. The small GemNum write after it has to wait as well,
  // which makes two pending keys.
  store->SetString("big", big);
  store->SetInt("GemNum", 6);
  EXPECT_EQ(store->GetString("big"), big);
  EXPECT_EQ(store->GetInt("GemNum"), 6);
  EXPECT_EQ(store->pending(), 2u);
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
  EXPECT_EQ(PrefLineCount(), 1) << "one line for the failure, not one per write";
  EXPECT_FALSE(store->Flush());
  // The line for this failure was taken by the count above, and a repeated failure adds no new
  // one.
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
  disk.Fill();
  auto store = PrefStore::OpenFile(path);
  EXPECT_EQ(store->GetInt("GemNum"), 9);
  EXPECT_EQ(store->GetInt("HIGHSCORES_0"), 450);
  // The failed write must not disturb the values already saved, nor make the store take the file
  // for damaged and move it aside.
  store->SetString("big", std::string(96 << 10, 'g'));
  EXPECT_EQ(store->GetInt("GemNum"), 9);
  EXPECT_TRUE(store->movedAside().empty()) << "a full disk says nothing about the file";
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
}

TEST_F(PrefStoreFaultTest, ALockHeldByAnotherProgramNeverFreezesAWrite) {
  TempFolder dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  store->SetInt("GemNum", 1);
  HeldLock lock(path);
  ASSERT_TRUE(lock.held());

  const auto start = std::chrono::steady_clock::now();
  // Nine writes go to one key, so only the newest value, 10, is left waiting and pending() is 1.
  // The half second is the limit for all nine together.
  for (int i = 2; i <= 10; ++i) store->SetInt("GemNum", i);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  // Waiting for the lock cost 2 s per write before.
  EXPECT_LT(spent.count(), 0.5);
  EXPECT_EQ(store->GetInt("GemNum"), 10);
  EXPECT_EQ(store->pending(), 1u);
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kCannotSave);
  // Retry keeps to the pause between tries and does nothing this soon, while the Flush below tries
  // at once.
  store->Retry();
  EXPECT_EQ(store->pending(), 1u) << "tried again only after a pause";

  lock.Release();
  EXPECT_TRUE(store->Flush());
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
    // This drops the line logged when the writes first failed, so that only the line from quitting
    // is left to count.
    Log::Take();
    EXPECT_FALSE(store->FlushAtQuit());
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    // One line names both lost keys, so the log shows what was not saved.
    EXPECT_NE(lines[0].find("GemNum, HIGHSCORES_0"), std::string::npos) << lines[0];
  }
  // The lock ended with the block above, and the values that FlushAtQuit could not save are still
  // waiting and now land.
  EXPECT_TRUE(store->FlushAtQuit());
  EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("HIGHSCORES_0"), 700);
}

// The table's pages of a store, and the rows on each, from SQLite's page statistics.
std::vector<std::pair<int, int>> TableLeaves(const std::string& path) {
  std::vector<std::pair<int, int>> out;
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  // dbstat exists only when SQLite was built with it. Otherwise the prepare fails, no row is read
  // and the list stays empty, which the caller's check on the number of leaves turns into a clear
  // failure.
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
  auto value = [](int i) { return "value " + std::to_string(i) + std::string(200, '.'); };
  {
    auto store = PrefStore::OpenFile(path);
    for (int i = 0; i < kRows; ++i) store->SetString("key" + std::to_string(i), value(i));
    store->SetInt("GemNum", 77);
  }
  auto leaves = TableLeaves(path);
  // With at least six leaves, the damaged ones have whole leaves before, between and after them.
  // For six leaves they are indexes 2 and 4, leaving 0, 1, 3 and 5.
  ASSERT_GE(leaves.size(), 6u);
  // Two pages in the middle, a page apart, lose their page type.
  std::string bytes = TempFolder::Read(path);
  int lost = 0;
  for (size_t at : {leaves.size() / 3, leaves.size() / 3 + 2}) {
    // SQLite numbers pages from 1, so page 5 starts at byte 4 * 4096 = 16384. The first byte of a
    // leaf holds its page type, and 0 is not a valid one. The sum relies on the store's pages
    // being 4096 bytes.
    bytes[size_t(leaves[at].first - 1) * 4096] = 0;
    lost += leaves[at].second;
  }
  TempFolder::Write(path, bytes);

  auto store = PrefStore::OpenFile(path);
  ASSERT_FALSE(store->movedAside().empty());
  EXPECT_EQ(TempFolder::Read(store->movedAside()), bytes) << "the damaged file is kept as found";
  // 300 text rows and GemNum make 301; the rows of the two damaged leaves are the only ones that
  // may be gone.
  EXPECT_EQ(store->salvaged(), kRows + 1 - lost);
  EXPECT_TRUE(store->writable());
  EXPECT_EQ(Overlay::ToastText(), PrefStore::kRepaired);
  EXPECT_EQ(PrefLineCount(), 1);
  auto all = store->All();
  EXPECT_EQ(int(all.size()), kRows + 1 - lost);
  for (const auto& [key, v] : all) {
    // GemNum is the one number in the store. Every other key carries its row number after "key",
    // as in "key12", from which the expected text is rebuilt.
    if (key == "GemNum") continue;
    EXPECT_EQ(std::get<std::string>(v), value(std::stoi(key.substr(3)))) << key;
  }
  EXPECT_EQ(store->GetInt("GemNum"), 77) << "rows after the damage are kept";
  EXPECT_EQ(store->GetString("key0"), value(0)) << "rows before it too";

  store.reset();
  auto again = PrefStore::OpenFile(path);
  // The repaired file opens as a sound one, so it is not moved aside a second time.
  EXPECT_TRUE(again->movedAside().empty());
  EXPECT_EQ(int(again->All().size()), kRows + 1 - lost) << "the repaired values were saved";
}

TEST_F(PrefStoreFaultTest, TheProgramsFramesRetryAPendingWriteUntilItLands) {
  TempFolder dir;
  {
    // The scene and the runner end with this block, before the final ResetAllState, and the folder
    // declared outside it outlives both.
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
      PrefStore::Current().SetInt("GemNum", 8);
      // A frame while the lock is held must leave the write waiting, not drop it.
      runner.Frame();
      EXPECT_EQ(PrefStore::Current().pending(), 1u);
    }
    // Nothing but frames runs now; the next try comes a second after the last.
    std::this_thread::sleep_for(std::chrono::duration<double>(PrefStore::kRetrySeconds + 0.05));
    runner.Frame();
    EXPECT_EQ(PrefStore::Current().pending(), 0u);
    EXPECT_EQ(PrefStore::OpenFile(path)->GetInt("GemNum"), 8);
  }
  ResetAllState();
}

}  // namespace
