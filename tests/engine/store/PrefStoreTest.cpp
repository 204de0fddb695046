/*
 * Checks the ordinary contract of PrefStore and how it treats files it cannot use as they are.
 * Values are written through one store and read back through a later one on the same path, so that
 * the file and not the store's memory gives the answer. The parameterized suite prepares a
 * different unusable file or folder for each case and runs the same checks on it. One test kills a
 * writing child process and compares the file with what the child had reported over a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/CleanState.h"
#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

using engine::Log;
using engine::PrefStore;
namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // A fatal failure in SetUp keeps the test body from running, so no test writes to paths built
    // on an empty folder name.
    ASSERT_FALSE(dir.path().empty());
  }
  // Empties the log as it reads it, so a call returns the lines since the previous one.
  std::vector<std::string> PrefLines() {
    std::vector<std::string> out;
    for (const auto& line : Log::Take())
      if (line.rfind("prefs:", 0) == 0) out.push_back(line);
    return out;
  }
  TempFolder dir;
};

TEST_F(PrefStoreTest, ValuesByKindWithFallbacks) {
  auto store = PrefStore::OpenMemory();
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetString("missing", "x"), "x");
  EXPECT_FALSE(store->HasKey("missing"));

  store->SetInt("n", -42);
  // The length is given because the 27th and last character is a NUL, at which a plain C string
  // would end. The quotes and the SQL must come back as mere text.
  store->SetString("s", std::string("a'b\"c; DROP TABLE prefs;--\0z", 27));
  EXPECT_EQ(store->GetInt("n"), -42);
  EXPECT_EQ(store->GetString("s"), std::string("a'b\"c; DROP TABLE prefs;--\0z", 27));
  // A key holds one kind; reading it as the other kind gives the fallback.
  EXPECT_EQ(store->GetString("n", "none"), "none");
  EXPECT_EQ(store->GetInt("s", 5), 5);

  // Writing the other kind replaces the value: the number -42 is gone, so GetInt falls back to 1.
  store->SetString("n", "now text");
  EXPECT_EQ(store->GetInt("n", 1), 1);
  EXPECT_EQ(store->GetString("n"), "now text");

  store->DeleteKey("n");
  EXPECT_FALSE(store->HasKey("n"));
  auto all = store->All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(std::get<std::string>(all.at("s")).size(), 27u);
}

TEST_F(PrefStoreTest, FileKeepsValuesAcrossOpens) {
  // Neither folder exists yet; opening the store has to create both.
  std::string path = dir.File("sub/folder/prefs.sqlite");
  {
    auto store = PrefStore::OpenFile(path);
    EXPECT_EQ(store->path(), path);
    store->SetInt("GemNum", 12);
    store->SetString("ServerHost", "http://h/");
  }
  auto again = PrefStore::OpenFile(path);
  EXPECT_EQ(again->GetInt("GemNum"), 12);
  EXPECT_EQ(again->GetString("ServerHost"), "http://h/");
  EXPECT_TRUE(again->movedAside().empty());
  EXPECT_TRUE(PrefLines().empty());
}

// Both stores stay open throughout, so a value kept privately by either one would show up here as
// stale.
TEST_F(PrefStoreTest, TwoOpenStoresOnOneFileSeeEachOther) {
  std::string path = dir.File("prefs.sqlite");
  auto a = PrefStore::OpenFile(path);
  auto b = PrefStore::OpenFile(path);
  a->SetInt("k", 1);
  EXPECT_EQ(b->GetInt("k"), 1);
  b->SetInt("k", 2);
  EXPECT_EQ(a->GetInt("k"), 2);
  EXPECT_TRUE(PrefLines().empty());
}

// One way to spoil a store. make finds nothing at the path and creates whatever the store is to
// meet there.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
  bool rowsRead = false;  // some of its rows still read and are carried over
};

class DamagedStoreTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, MovedAsideAndWhatReadsIsCarriedOver) {
  std::string path = dir.File("prefs.sqlite");
  GetParam().make(path);
  // In the Folder case the path is a directory, so there are no bytes to compare with the backup.
  bool wasFile = fs::is_regular_file(path);
  std::string original = wasFile ? TempFolder::Read(path) : "";

  auto store = PrefStore::OpenFile(path);
  auto lines = PrefLines();
  // A single line has to name both the store's path and the place the old file went to.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
  EXPECT_EQ(store->path(), path);
  ASSERT_FALSE(store->movedAside().empty());
  EXPECT_NE(lines[0].find(store->movedAside()), std::string::npos) << lines[0];
  if (wasFile) {
    EXPECT_TRUE(TempFolder::Read(store->movedAside()) == original) << "backup changed";
  }
  EXPECT_TRUE(fs::exists(store->movedAside()));

  // None of the cases stores a GemNum row: the rows carried over are named key0, key1 and so on,
  // and the text file's GemNum=5 must not be taken for one.
  EXPECT_EQ(store->GetInt("GemNum"), 0);
  EXPECT_EQ(store->All().empty(), !GetParam().rowsRead);
  EXPECT_EQ(store->salvaged() > 0, GetParam().rowsRead);
  store->SetInt("GemNum", 3);
  store.reset();
  // The second open must find a sound store, or the damage would be handled again at each start.
  auto again = PrefStore::OpenFile(path);
  EXPECT_EQ(again->GetInt("GemNum"), 3);
  EXPECT_TRUE(again->movedAside().empty());
}

// 400 values of 300 bytes make 120,000 bytes, about 30 pages, so damage to a few pages leaves rows
// to carry over.
void WriteManyKeys(const std::string& path) {
  auto store = PrefStore::OpenFile(path);
  for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'v'));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::string& p) { TempFolder::Write(p, std::string(5000, 'Z')); }},
        Damage{"TextFile", [](const std::string& p) { TempFolder::Write(p, "GemNum=5\n"); }},
        Damage{"DamagedPages",
               [](const std::string& p) {
                 WriteManyKeys(p);
                 std::string bytes = TempFolder::Read(p);
                 // Spoils every seventh byte from 12288 up to 49152, which is pages 4 to 12. The
                 // first three pages and those after the twelfth stay whole.
                 for (size_t i = 4096 * 3; i < bytes.size() && i < 4096 * 12; i += 7)
                   bytes[i] = 'X';
                 TempFolder::Write(p, bytes);
               },
               true},
        Damage{"OtherTableShape",
               [](const std::string& p) {
                 // A sound SQLite file, but its "prefs" table is not ours.
                 sqlite3* db = nullptr;
                 sqlite3_open(p.c_str(), &db);
                 // The file has a row, but none with a key and a value, so nothing is expected to
                 // be carried over.
                 sqlite3_exec(db, "CREATE TABLE prefs (x); INSERT INTO prefs VALUES (1)", nullptr,
                              nullptr, nullptr);
                 sqlite3_close(db);
               }},
        Damage{"Folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        // Cut short: too small to hold the page every store has.
        Damage{"Empty", [](const std::string& p) { TempFolder::Write(p, ""); }},
        Damage{"OneByte", [](const std::string& p) { TempFolder::Write(p, "S"); }},
        // A sound store beside a folder where its log or the log's index goes.
        Damage{"LogIsAFolder",
               [](const std::string& p) {
                 WriteManyKeys(p);
                 // The subfolder makes this folder non-empty, so a plain remove cannot clear it
                 // out of the way.
                 fs::create_directories(p + "-wal/inside");
               },
               true},
        Damage{"IndexIsAFolder",
               [](const std::string& p) {
                 WriteManyKeys(p);
                 fs::create_directories(p + "-shm");
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, BackupNeverOverwritesAnOlderOne) {
  std::string path = dir.File("prefs.sqlite");
  TempFolder::Write(path, "first bad file");
  // The temporary store closes at the end of the statement, leaving a fresh file at the path for
  // the next write to spoil.
  std::string first = PrefStore::OpenFile(path)->movedAside();
  TempFolder::Write(path, "second bad file");
  std::string second = PrefStore::OpenFile(path)->movedAside();
  EXPECT_NE(first, second);
  EXPECT_EQ(TempFolder::Read(first), "first bad file");
  EXPECT_EQ(TempFolder::Read(second), "second bad file");
}

TEST_F(PrefStoreTest, UnusableFolderKeepsValuesInMemory) {
  // A plain file where the folder should be: nothing can be created below it.
  TempFolder::Write(dir.File("blocker"), "x");
  std::string path = dir.File("blocker/prefs.sqlite");
  auto store = PrefStore::OpenFile(path);
  auto lines = PrefLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
  EXPECT_FALSE(store->writable());
  store->SetInt("k", 9);
  EXPECT_EQ(store->GetInt("k"), 9);
  // The value can be read back but still counts as unsaved.
  EXPECT_EQ(store->pending(), 1u);
  EXPECT_EQ(TempFolder::Read(dir.File("blocker")), "x");
}

// The child writes as fast as it can and reports each value after its write returned; the parent
// kills it in the middle of writing, five times over, and every reported value must be there.
TEST_F(PrefStoreTest, KilledWriterLosesNothingCommitted) {
  std::string path = dir.File("prefs.sqlite");
  const int kKeys = 300;
  std::map<int, int> acked;  // key -> last value reported written
  // First value the next child writes. The child gets its copy at the fork, so it must be up to
  // date before then.
  int next = 0;
  for (int round = 0; round < 5; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipefd[0]);
      alarm(60);
      auto store = PrefStore::OpenFile(path);
      for (int i = next; i < next + 1000000; ++i) {
        // The value determines its key: 1501 goes to k1. A reported number is therefore enough for
        // the parent to know which key to check.
        store->SetInt("k" + std::to_string(i % kKeys), i);
        store->SetString("last", std::to_string(i));
        if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(2);
      }
      _exit(0);
    }
    // The parent must give up its own write end, or the draining loop below would never see the
    // end of the pipe and would hang.
    close(pipefd[1]);
    int value = -1, got = 0;
    // The kill comes after 1500 reports in round 0 and after 4300 in round 4, so it meets files of
    // different ages.
    while (got < 1500 + round * 700 && read(pipefd[0], &value, sizeof value) == sizeof value) {
      acked[value % kKeys] = value;
      ++got;
    }
    kill(pid, SIGKILL);
    // Values reported before the kill landed were written too.
    while (read(pipefd[0], &value, sizeof value) == sizeof value) acked[value % kKeys] = value;
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;
    ASSERT_GT(got, 0);

    auto store = PrefStore::OpenFile(path);
    EXPECT_TRUE(store->movedAside().empty());
    int last = std::stoi(store->GetString("last", "-1"));
    // At most the one write in flight is beyond the last report.
    EXPECT_TRUE(last == value || last == value + 1) << "last " << last << " reported " << value;
    for (const auto& [key, v] : acked) {
      int stored = store->GetInt("k" + std::to_string(key), -1);
      // Say 1500 was reported last and the kill came during 1501: k1 may then hold 1501 although
      // 1201 is its last reported value.
      bool inFlight = stored == value + 1 && (value + 1) % kKeys == key;
      EXPECT_TRUE(stored == v || inFlight) << "key " << key << " has " << stored << ", want " << v;
    }
    // value + 1 may already be in the file, so the next child starts one past it and no number is
    // used twice.
    next = value + 2;
  }
  // The child's log lines stay in its own memory; these are the lines from the parent's five
  // opens.
  EXPECT_TRUE(PrefLines().empty());
}

TEST_F(PrefStoreTest, CurrentIsMemoryUntilInstalled) {
  PrefStore::Reset();
  EXPECT_TRUE(PrefStore::Current().path().empty());
  PrefStore::Current().SetInt("a", 1);
  std::string path = dir.File("prefs.sqlite");
  PrefStore::Install(PrefStore::OpenFile(path));
  EXPECT_EQ(PrefStore::Current().path(), path);
  // Installing replaces the current store, and values set in the memory store are not carried
  // over.
  EXPECT_FALSE(PrefStore::Current().HasKey("a"));
  // Lets go of the file's store before the fixture removes its folder.
  PrefStore::Reset();
}

}  // namespace
