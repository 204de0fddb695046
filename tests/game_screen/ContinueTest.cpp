/*
 * Checks that a level in progress is kept, offered at the next start and forgotten once it is
 * over. The first fixture runs the real program as a child process: a script goes in as a file,
 * JSON dumps come back through its redirected output, and a kill stands for a crash. The second
 * plays the screens inside the test and watches the saved entry under SavedPlay::kPrefKey come and
 * go. The last test takes the saved text alone through Encode and Decode. The screen tests turn
 * the continue setting on before Start, and the child gets it as an argument.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ScreenFixture.h"
#include "common/SettingOn.h"
#include "data/GameSettings.h"
#include "data/SavedPlay.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "windows/ContinueWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/PauseWin.h"

// POSIX leaves it to the program to declare this variable. It is handed to the child so that it
// runs in the same environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program headless with the continue switch on, on a data folder of its own.
class ContinueProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("PAIRLINK_BIN");
    // A fatal failure in SetUp keeps the test body from running, so nothing is spawned without a
    // program path.
    ASSERT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
    bin_ = bin;
    // The process id keeps test processes that run side by side out of each other's folders. The
    // folder is emptied first, as ids are reused and an old saved game would change the result.
    dir_ = testing::TempDir() + "continue_" + std::to_string(getpid()) + "/";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> Args(const std::string& data, const std::string& script) {
    // Writes the script's present text on each call, so Script(name) has to be filled before Spawn
    // or Run. The stream is a temporary: it closes at the end of this statement, and the file is
    // complete before the program opens it.
    std::ofstream(dir_ + script + ".txt") << Script(script);
    // The fixed seed gives the same board in each run, which the cell numbers in the scripts rely
    // on. Runs that name the same data folder share its saved game.
    return {bin_,        "--headless", "--seed",           "3",        "--data-dir",
            dir_ + data, "--setting",  "continue_level=1", "--script", dir_ + script + ".txt"};
  }
  // Creates an empty script for a name not seen before, so it serves for assignment as well as for
  // reading.
  std::string& Script(const std::string& name) { return scripts_[name]; }

  // Starts the program; its output goes to a file of the script's name.
  pid_t Spawn(const std::string& data, const std::string& script) {
    // The argv below points into these strings, so they must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<std::string> args = Args(data, script);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The argument list has to end with a null pointer, as the child finds its end by it.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = dir_ + script + ".out";
    // Truncating drops the output of an earlier run of the same script, so its dumps are not
    // counted again.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    return pid;
  }
  std::vector<nlohmann::json> Dumps(const std::string& script) const {
    // May be called while the program is still writing, as the kill test does. A file that cannot
    // be opened gives an empty list, and lines that do not begin with '{' are passed over.
    std::ifstream in(dir_ + script + ".out");
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] == '{') out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // Runs a script to its end; the dumps it printed.
  std::vector<nlohmann::json> Run(const std::string& data, const std::string& script) {
    pid_t pid = Spawn(data, script);
    int status = 0;
    // Blocks until the program has ended, so its output is complete when it is read. There is no
    // time limit here: the script itself must come to an end.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script;
    return Dumps(script);
  }
  static std::vector<std::string> Windows(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& w : dump["windows"]) out.push_back(w["class"]);
    return out;
  }

  std::string bin_, dir_;
  std::map<std::string, std::string> scripts_;
};

TEST_F(ContinueProgram, AGameKilledMidLevelGoesOnFromItsLastLinkAtTheNextStart) {
  // With seed 3 the first level has a like pair at (1, 2) and (1, 3). The pause window then
  // holds the level (its clock stopped) until the kill.
  Script("play") =
      "wait 1\ntapobj PlayButton\nwait 3\ntapcell 1 2\ntapcell 1 3\nwait 0.5\ndump\n"
      "tapobj PauseObj\nwait 9000\n";
  const pid_t pid = Spawn("data", "play");
  // Killed once it has shown the board after the link, in the middle of the level.
  std::vector<nlohmann::json> played;
  // Polls for at most 400 * 50 ms = 20 s. If no dump comes by then, the program is killed all the
  // same and the count of dumps below fails the test.
  for (int k = 0; k < 400 && played.empty(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    played = Dumps("play");
  }
  // SIGKILL cannot be caught, so the program has no chance to save on its way out: what the next
  // start finds was stored before.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
  ASSERT_EQ(played.size(), 1u);
  const nlohmann::json& before = played[0];
  // The dump is indexed by row and then column, so the tapped cell (1, 2) is [2][1]. An empty cell
  // is -1.
  ASSERT_EQ(before["board"][2][1], -1) << "the pair was linked";
  // A full board of 80 less the pair just linked.
  ASSERT_EQ(before["level"]["tiles"], 78);
  // Copied before the next run changes the saved game, so that accepting and declining both start
  // from the same state.
  fs::copy(dir_ + "data", dir_ + "declined", fs::copy_options::recursive);

  Script("again") = "wait 1\ndump\ntapobj Continue\nwait 3\ndump\n";
  std::vector<nlohmann::json> again = Run("data", "again");
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(Windows(again[0]), std::vector<std::string>{"ContinueWin"}) << "offered over the menu";
  EXPECT_EQ(again[0]["page"], 1);
  const nlohmann::json& after = again[1];
  EXPECT_EQ(after["page"], 2);
  EXPECT_EQ(after["board"], before["board"]) << "the board as it was";
  EXPECT_EQ(after["level"]["number"], before["level"]["number"]);
  EXPECT_EQ(after["level"]["tmpScore"], before["level"]["tmpScore"]);
  EXPECT_EQ(after["combo"], 1) << "the combo starts afresh";
  // The clock runs on after the level is taken up again, so the two times cannot be equal. The
  // script waits 3 s before its dump, and a margin of 10 s allows for a slow start.
  const double left = before["level"]["time"], now = after["level"]["time"];
  EXPECT_LE(now, left);
  EXPECT_GT(now, left - 10) << "the time left, less the seconds played since";

  // Declining removes the saved game: the start after it offers nothing.
  Script("decline") = "wait 1\ntapobj NewGame\nwait 1\ndump\n";
  std::vector<nlohmann::json> declined = Run("declined", "decline");
  ASSERT_EQ(declined.size(), 1u);
  EXPECT_TRUE(Windows(declined[0]).empty());
  Script("later") = "wait 1\ndump\n";
  // Runs on the same folder as the decline, since the point is what that run left behind.
  std::vector<nlohmann::json> later = Run("declined", "later");
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(Windows(later[0]).empty());
  EXPECT_EQ(later[0]["page"], 1);
}

class ContinueScreen : public ScreenScene {
 protected:
  // A new scene from all state reset, settings included, for one case of a table.
  void Afresh() {
    // The framework calls SetUp once for a test, not for each row of a table, so a row has to tear
    // down and set up by itself.
    TearDown();
    SetUp();
    scene.Clear();
  }
};

TEST_F(ContinueScreen, ASavedGameThatDoesNotLoadIsDroppedWithOneLogLine) {
  SettingOn on(GameSettings::kContinueLevel);
  // JSON that breaks off after a key, as a half-written entry would. It is stored before Start,
  // because the saved game is looked at while the menu comes up.
  engine::PrefStore::Current().SetString(SavedPlay::kPrefKey, "{\"v\":1,\"level\":");
  Start();
  int lines = 0;
  // Each comparison adds 1 when the line begins with the phrase and 0 otherwise, so a message
  // logged twice would show as 2.
  for (const std::string& l : engine::Log::Peek()) lines += l.rfind("saved game dropped", 0) == 0;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey));
  std::vector<ContinueWin*> offers;
  page()->GetComponentsInChildren(offers);
  EXPECT_TRUE(offers.empty()) << "the menu starts as usual";
  ASSERT_NE(menu(), nullptr);
}

TEST_F(ContinueScreen, MenuAndGameOverLeaveNothingToContinue) {
  for (const char* leave : {"menu", "time out"}) {
    SCOPED_TRACE(leave);
    Afresh();
    // Has to follow Afresh, which resets the settings, and come before Start.
    SettingOn on(GameSettings::kContinueLevel);
    Start();
    EnterAndPlay();
    // Without this the check at the end of the loop would also pass if the level had never been
    // saved.
    EXPECT_TRUE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey)) << "the level is kept";
    if (std::string(leave) == "menu") {
      game()->PauseHandle();
      RunFor(1);
      PauseWin* pause = OpenWindow<PauseWin>();
      ASSERT_NE(pause, nullptr);
      Tap(pause->Menu);
      ASSERT_TRUE(BackOnMenu());
    } else {
      // Called directly, so the test need not wait for the countdown to run down.
      game()->timeOutHandle();
      RunFor(1);
    }
    EXPECT_FALSE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey));
  }
}

TEST_F(ContinueScreen, ACompletedLevelLeavesNothingToContinueUntilTheNextLevelStarts) {
  SettingOn on(GameSettings::kContinueLevel);
  Start();
  EnterAndPlay();
  // The board holds a single pair at (1, 1) and (3, 1) with a gap between, so the one link below
  // clears the level.
  PlayBoard(1, {"a.a"}, 50);
  FreezeCountdown();
  ASSERT_TRUE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey)) << "the level is kept";
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(RunUntil([&] { return OpenWindow<LevelCompleteWin>() != nullptr; }));
  // A quit or a kill now must not offer the cleared level with its last pair.
  EXPECT_FALSE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey));
  // Losing focus and quitting must not write the finished level back after its entry was removed.
  scene.ApplicationFocus(false);
  scene.ApplicationQuit();
  EXPECT_FALSE(engine::PrefStore::Current().HasKey(SavedPlay::kPrefKey));

  // Read before the next level begins, to show that the score is carried into the new save.
  const int score = game()->tmpScore;
  RunFor(1.5);
  Tap(OpenWindow<LevelCompleteWin>()->NextLevel);
  ASSERT_TRUE(RunUntil([&] { return game()->_level == 2; }));
  std::optional<SavedPlay::State> saved = SavedPlay::Load();
  ASSERT_TRUE(saved) << "the next level is kept from its start";
  EXPECT_EQ(saved->level, 2);
  EXPECT_EQ(saved->score, score);
  // Empty cells are -1, so this counts pictures: 80 means the next level was saved with its board
  // still full.
  EXPECT_EQ(std::count_if(saved->cells.begin(), saved->cells.end(), [](int c) { return c >= 0; }),
            80);
}

// The board as the saved game holds it: columns across, rows down.
std::vector<int> BoardCells(const MainPage& p) {
  // Map coordinates start at 1 and the list at 0: cell (i, j) lands at (j - 1) * xNum + (i - 1),
  // so (1, 1) comes first and (1, 2) at index xNum.
  std::vector<int> cells;
  for (int j = 1; j <= p.play.yNum; ++j)
    for (int i = 1; i <= p.play.xNum; ++i) cells.push_back(p.play.GetMapXY(i, j));
  return cells;
}

TEST_F(ContinueScreen, WhatAPowerUpDidToTheBoardIsSavedAtOnce) {
  // The gems a power-up costs are saved when it is used; a kill before the next link must not
  // bring back the board from before it.
  const struct {
    const char* name;
    void (*use)(MainPage&);
  } uses[] = {
      {"shuffle", [](MainPage& p) { p.play.FrushBoard(); }},
      {"bomb", [](MainPage& p) { p.play.BombHandle(); }},
      {"hammer", [](MainPage& p) { p.play.HumerToTile(*p.play.GetTile(p.play.FindName(1, 1))); }},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(u.name);
    Afresh();
    SettingOn on(GameSettings::kContinueLevel);
    Start();
    EnterAndPlay();
    PlayBoard(1, {"aabb", "ccdd", "eeff", "gghh"}, 150);
    FreezeCountdown();
    MainPage* p = game();
    ASSERT_NE(p, nullptr);
    const std::vector<int> before = BoardCells(*p);
    std::optional<SavedPlay::State> saved = SavedPlay::Load();
    ASSERT_TRUE(saved) << "the level is saved at its start";
    // Shows that the save and the board agree beforehand, so a difference later comes from the
    // power-up.
    ASSERT_EQ(saved->cells, before);

    // Set by hand so that a lack of gems does not stop the power-up.
    GameConfig::GEMNUM = 50;
    u.use(*p);
    // A power-up changes the board over several frames; read too early, the board could be caught
    // halfway.
    ASSERT_TRUE(RunUntil([&] { return p->play.hasTileMap && p->play.can_select; })) << "it settles";
    RunFor(0.5);
    const std::vector<int> after = BoardCells(*p);
    // If the board had stayed the same, the old save would match it and the last check would prove
    // nothing. No link is made in between, so the new save has to come from the power-up.
    ASSERT_NE(after, before) << "the power-up changed the board";
    saved = SavedPlay::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cells, after);
  }
}

TEST(SavedPlayText, OnlyAWholeBoardOfPairsWithTimeLeftLoads) {
  SavedPlay::State s;
  s.level = 4;
  s.score = 120;
  s.time = 88.5f;
  s.cells.assign(80, -1);
  // The smallest board that loads: one picture in two cells and the other 78 empty.
  s.cells[0] = s.cells[9] = 3;
  std::string why;
  std::optional<SavedPlay::State> back = SavedPlay::Decode(SavedPlay::Encode(s), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->level, 4);
  EXPECT_EQ(back->score, 120);
  EXPECT_FLOAT_EQ(back->time, 88.5f);
  EXPECT_EQ(back->cells, s.cells);

  // Replaces one key in a valid save, so a row built this way is refused for that key and nothing
  // else.
  auto with = [&](const char* key, const nlohmann::json& value) {
    nlohmann::json j = nlohmann::json::parse(SavedPlay::Encode(s));
    j[key] = value;
    return j.dump();
  };
  std::vector<int> odd = s.cells;
  // Leaves picture 3 and picture 4 with one cell each, so neither can be linked away.
  odd[9] = 4;
  // The short board is one cell under 80. The picture out of range fills all 80 cells, an even
  // number, so it is not refused for lacking its pair.
  const struct {
    const char* name;
    std::string text;
  } bad[] = {
      {"not JSON", "{\"v\":1,"},
      {"another version", with("v", 2)},
      {"no time left", with("time", 0)},
      {"a short board", with("cells", std::vector<int>(79, -1))},
      {"a picture without its pair", with("cells", odd)},
      {"an empty board", with("cells", std::vector<int>(80, -1))},
      {"a picture out of range", with("cells", std::vector<int>(80, 23))},
      {"a negative score", with("score", -5)},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    std::string reason;
    EXPECT_FALSE(SavedPlay::Decode(b.text, reason));
    // A refusal has to give its reason, as the caller has nothing else to report.
    EXPECT_FALSE(reason.empty());
  }
}

}  // namespace
