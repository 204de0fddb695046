#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/CleanState.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The built program as a child process whose standard output the test reads line by line.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    const char* bin = std::getenv("PAIRLINK_BIN");
    if (!bin) return;
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      close(out[0]);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::vector<char*> argv{const_cast<char*>(bin)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(bin, argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Child() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0; }
  // Lines written until the deadline (or the first line, when asked); false once the child
  // closed its output.
  bool ReadUntil(Clock::time_point deadline, std::vector<std::string>& lines,
                 bool firstLine = false) {
    for (;;) {
      if (firstLine && !lines.empty()) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return true;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      partial_.append(buf, size_t(n));
      for (size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
        lines.push_back(partial_.substr(0, nl));
        partial_.erase(0, nl + 1);
      }
    }
  }
  // Kills it at once; answers whether it was still running.
  bool Kill() {
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  // Waits for it to end by itself; its exit code, or -1.
  int Wait() {
    int status = 0;
    std::vector<std::string> rest;
    ReadUntil(Clock::now() + std::chrono::seconds(60), rest);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string partial_;
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Rows the game never reads, enough that repairing the store takes some milliseconds.
constexpr int kPadRows = 1500;
int PadRows(engine::PrefStore& store) {
  int n = 0;
  for (const auto& entry : store.All()) n += entry.first.rfind("pad", 0) == 0;
  return n;
}

// The names in a folder.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    out.insert(e.path().filename().string());
  return out;
}

// Waits, at most 10 s, until a name the folder did not have appears: a repair has begun.
bool WaitForANewName(const std::string& folder, const std::set<std::string>& before) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    for (const std::string& name : Names(folder))
      if (!before.count(name) && name.rfind("prefs.sqlite", 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// Damage that loses no row: a page that belongs to nothing, counted because the header's page
// count is marked stale. The store is closed, so every row is in the file.
void DamageKeepingEveryRow(const std::string& path) {
  std::string bytes = TempFolder::Read(path) + std::string(4096, '\0');
  bytes[95] = char(bytes[95] + 1);
  TempFolder::Write(path, bytes);
}

// The bot plays and saves; the process is killed at a random moment, again and again. After each
// kill the store opens as it is (nothing damaged or moved aside), every high score a level line
// reported is still there, and the start count counts at least the starts that printed a line.
// Every fourth round starts on a damaged store and is killed while the program repairs it (a
// few milliseconds after the first new file beside the store shows): the store may then still
// need its repair, but no row is lost. PAIRLINK_CRASH_ROUNDS sets a longer
// run.
TEST(SavedDataCrash, KillingThePlayingProgramAtRandomMomentsLosesNothingReportedSaved) {
  ASSERT_NE(std::getenv("PAIRLINK_BIN"), nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  TempFolder dir;
  const std::string data = dir.File("data");
  const std::string prefs = data + "/prefs.sqlite";
  const int rounds = EnvInt("PAIRLINK_CRASH_ROUNDS", 8);
  std::mt19937 random(uint32_t(EnvInt("PAIRLINK_CRASH_SEED", 20261225)));
  // Most kills come while levels are played and saved (a level takes milliseconds at pace 0),
  // one in four while the program starts and counts the start.
  std::uniform_int_distribution<int> whilePlaying(0, 150), whileStarting(0, 600), which(0, 3),
      whileRepairing(0, 8000);
  ResetAllState();
  {
    auto store = engine::PrefStore::OpenFile(prefs);
    for (int i = 0; i < kPadRows; ++i)
      store->SetString("pad" + std::to_string(i), std::string(200, 'p'));
  }

  int reportedHigh = 0, startsSeen = 0, levels = 0, killed = 0, repairs = 0;
  const auto begin = Clock::now();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool repairRound = round % 4 == 3;
    if (repairRound) DamageKeepingEveryRow(prefs);
    const std::set<std::string> before = Names(data);
    Child child({"--headless", "--data-dir", data, "--autoplay", "100000", "--pace", "0", "--seed",
                 std::to_string(random())});
    ASSERT_TRUE(child.started());
    std::vector<std::string> lines;
    if (repairRound) {
      ASSERT_TRUE(WaitForANewName(data, before)) << "the damaged store was not repaired";
      child.ReadUntil(Clock::now() + std::chrono::microseconds(whileRepairing(random)), lines);
    } else if (which(random) == 0) {
      child.ReadUntil(Clock::now() + std::chrono::milliseconds(whileStarting(random)), lines);
    } else {
      child.ReadUntil(Clock::now() + std::chrono::seconds(60), lines, true);
      ASSERT_FALSE(lines.empty()) << "the bot printed nothing";
      child.ReadUntil(Clock::now() + std::chrono::milliseconds(whilePlaying(random)), lines);
    }
    killed += child.Kill();
    // Lines already in the pipe were written before the kill.
    child.ReadUntil(Clock::now() + std::chrono::milliseconds(20), lines);
    startsSeen += !lines.empty();
    for (const std::string& l : lines) {
      int level = 0, score = 0;
      if (std::sscanf(l.c_str(), "level %d cleared: score %d", &level, &score) == 2) {
        reportedHigh = std::max(reportedHigh, score);
        ++levels;
      }
    }

    auto store = engine::PrefStore::OpenFile(prefs);
    if (repairRound)
      repairs += !store->movedAside().empty();
    else
      ASSERT_TRUE(store->movedAside().empty()) << "the store was damaged";
    ASSERT_TRUE(store->writable());
    EXPECT_EQ(PadRows(*store), kPadRows);
    EXPECT_GE(store->GetInt("HIGHSCORES_0"), reportedHigh);
    EXPECT_GE(store->GetInt("logTime"), startsSeen);
    EXPECT_LE(store->GetInt("logTime"), round + 1);
  }
  const std::chrono::duration<double> spent = Clock::now() - begin;
  std::printf(
      "crash test: %d rounds, %d killed while running, %d starts reported, %d levels "
      "cleared, high score %d, %d damaged stores still to repair after the kill, %.1f s\n",
      rounds, killed, startsSeen, levels, reportedHigh, repairs, spent.count());
  EXPECT_GT(levels, 0) << "no round got as far as a cleared level";
}

TEST(SavedDataFaults, AReadOnlyDataFolderStillShowsThePlayersGemsAndHighScore) {
  ASSERT_NE(std::getenv("PAIRLINK_BIN"), nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  SmallDisk disk(4 << 20);
  TempFolder plain;
  if (!disk.ok() && geteuid() == 0)
    GTEST_SKIP() << "root ignores folder permissions and " << disk.why();
  const std::string data = disk.ok() ? disk.path() : plain.path();
  {
    auto store = engine::PrefStore::OpenFile(data + "/prefs.sqlite");
    store->SetInt("GemNum", 23);
    store->SetInt("HIGHSCORES_0", 4567);
    store->SetInt("logTime", 4);
  }
  ASSERT_TRUE(disk.ok() ? disk.SetReadOnly(true) : chmod(data.c_str(), 0555) == 0);
  TempFolder work;
  TempFolder::Write(work.File("s.txt"), "frames 3\ndump\n");
  Child child({"--headless", "--data-dir", data, "--script", work.File("s.txt")});
  std::vector<std::string> lines;
  child.ReadUntil(Clock::now() + std::chrono::seconds(30), lines);
  EXPECT_EQ(child.Wait(), 0);
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json dump = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(dump["prefs"]["GemNum"], 23 + dump["gems"]["SignInGemNum"].get<int>())
      << "the gems the player had, and the sign-in reward";
  EXPECT_EQ(dump["high"][0]["stored"], 4567);
  EXPECT_EQ(dump["prefs"]["logTime"], 5) << "this start counts, in memory";
  if (!disk.ok()) chmod(data.c_str(), 0755);
}

}  // namespace
