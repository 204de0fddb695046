#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int code = -1;
  std::vector<std::string> lines;  // standard output
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A folder of the running test's own, so parallel tests share no files; emptied first, as one
// left by an earlier process with the same id would bring its saved data along.
std::string TestDir() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // A parameterized test has slashes in its name, which would turn into nested folders here.
  for (char& c : name)
    if (c == '/') c = '_';
  std::string dir =
      testing::TempDir() + "pairlink_bot_" + name + "_" + std::to_string(getpid()) + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the built program with a fresh saved-data folder of its own (data names the folder).
Outcome Pairlink(const std::string& dir, const std::string& data, const std::string& args) {
  const char* bin = std::getenv("PAIRLINK_BIN");
  EXPECT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  Outcome r;
  if (!bin) return r;
  std::string errPath = dir + data + ".err";
  // The shell changes into dir first, so a bare s.txt in args means the file there. Errors go to a
  // file because popen hands over standard output alone.
  std::string cmd = "cd '" + dir + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin +
                    "' --data-dir '" + dir + data + "' " + args + " 2>'" + errPath + "'";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  // Reads until the program closes its output; only then does pclose wait for it and yield the
  // exit status.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  // A program ended by a signal has no exit code and gives -1.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  r.err = Slurp(errPath);
  return r;
}

// The figures of one level as the bot reports them on standard output.
struct LevelLine {
  int level = 0;
  bool cleared = false;
  int score = 0;
  double timeLeft = 0;
  int links = 0, combos = 0, shuffles = 0, powerUps = 0;
};

// Parses the bot's level lines in the order printed. A line must match the pattern from end to
// end, so the summary and the dump are passed over. For example, "level 1 cleared: score 900, time
// left 12.5, links 40, combos 3, shuffles 0, power-ups 0" becomes {1, true, 900, 12.5, 40, 3, 0,
// 0}.
std::vector<LevelLine> LevelLines(const Outcome& r) {
  static const std::regex re(
      R"(level (\d+) (cleared|lost): score (\d+), time left ([0-9.]+), links (\d+), combos (\d+), )"
      R"(shuffles (\d+), power-ups (\d+))");
  std::vector<LevelLine> out;
  std::smatch m;
  for (const std::string& l : r.lines)
    if (std::regex_match(l, m, re))
      out.push_back({std::stoi(m[1]), m[2] == "cleared", std::stoi(m[3]), std::stod(m[4]),
                     std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]), std::stoi(m[8])});
  return out;
}

// The first line that starts with "autoplay: ", or nullptr when there is none. The pointer leads
// into r.lines, so r must outlive it.
const std::string* Summary(const Outcome& r) {
  for (const std::string& l : r.lines)
    if (l.rfind("autoplay: ", 0) == 0) return &l;
  return nullptr;
}

TEST(Autoplay, PlaysFromTheMenuThroughClearedLevelsWithALineEachAndASummary) {
  std::string dir = TestDir();
  Outcome r = Pairlink(dir, "data", "--headless --autoplay 2 --pace 0 --seed 11");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<LevelLine> levels = LevelLines(r);
  ASSERT_EQ(levels.size(), 2u);
  int links = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    // The levels follow one another, each cleared by linking all 80 tiles.
    EXPECT_EQ(levels[i].level, int(i) + 1);
    EXPECT_TRUE(levels[i].cleared);
    // A pair goes either by a link or by a power-up, so the two counts together make 80 / 2 = 40.
    EXPECT_EQ(levels[i].links + levels[i].powerUps, 40);
    EXPECT_GT(levels[i].timeLeft, 0);
    links += levels[i].links;
  }
  // Scores add up over a game.
  EXPECT_GT(levels[1].score, levels[0].score);
  const std::string* summary = Summary(r);
  ASSERT_NE(summary, nullptr);
  // The score carries over from level to level, so the second level's is the best one; the links
  // are the sum over both levels.
  EXPECT_NE(summary->find("2 levels, 2 cleared, 0 lost; best score " +
                          std::to_string(levels[1].score) + "; links " + std::to_string(links)),
            std::string::npos)
      << *summary;
}

TEST(Autoplay, ALostGameIsAResultAndTheBotStartsAgainFromTheMenu) {
  // Five seconds between taps: level 1's bar runs out long before 40 pairs.
  std::string dir = TestDir();
  Outcome r = Pairlink(dir, "data", "--headless --autoplay 2 --pace 5 --seed 4");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<LevelLine> levels = LevelLines(r);
  ASSERT_EQ(levels.size(), 2u);
  for (const LevelLine& l : levels) {
    // Both results are for level 1: after a loss the bot begins a new game instead of going on to
    // level 2.
    EXPECT_EQ(l.level, 1);
    EXPECT_FALSE(l.cleared);
    EXPECT_EQ(l.timeLeft, 0);
    EXPECT_GT(l.links, 0);
    EXPECT_LT(l.links, 40);
    // No taps within the combo window.
    EXPECT_EQ(l.combos, 0);
  }
  ASSERT_NE(Summary(r), nullptr);
  EXPECT_NE(Summary(r)->find("2 levels, 0 cleared, 2 lost"), std::string::npos);
}

TEST(Autoplay, AtSmallFrameStepsTheBotTapsOnlyWindowsThatStandStill) {
  // Between two frames this short a window coming in moves less than the bot's tolerance.
  std::string dir = TestDir();
  for (const std::string step : {"0.001", "0.0007"}) {
    SCOPED_TRACE(step);
    Outcome r =
        Pairlink(dir, "s" + step, "--headless --autoplay 2 --pace 0 --seed 3 --step " + step);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<LevelLine> levels = LevelLines(r);
    ASSERT_EQ(levels.size(), 2u);
    for (const LevelLine& l : levels) EXPECT_TRUE(l.cleared);
    // The level-complete window's other buttons (leaderboard, feedback) open pages.
    EXPECT_EQ(r.err.find("companion: open"), std::string::npos)
        << "a tap went through a window still coming in: " << r.err.substr(0, 300);
    // Two levels take about 22 s of game time at any step; taps too short for the window to
    // leave made it 164 s.
    const std::string* summary = Summary(r);
    ASSERT_NE(summary, nullptr);
    const size_t at = summary->rfind("; ") + 2;
    EXPECT_LT(std::stod(summary->substr(at)), 40) << *summary;
  }
}

TEST(Autoplay, TheSameSeedGivesTheSameLinesToTheLastDigit) {
  std::string dir = TestDir();
  const std::string args = "--headless --autoplay 2 --pace 0.1 --seed 23";
  // Each run has its own data folder; in a shared one the second run would start from what the
  // first had saved.
  Outcome a = Pairlink(dir, "a", args), b = Pairlink(dir, "b", args);
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_EQ(LevelLines(a).size(), 2u);
  EXPECT_EQ(a.lines, b.lines);
}

// Frames between consecutive presses of a recorded script.
std::vector<int> PressGaps(const std::string& script) {
  std::istringstream in(script);
  std::vector<int> gaps;
  int frames = 0;
  bool seen = false;
  // Reads one command word at a time and leaves its arguments in rest. A "frames N" command counts
  // N frames, and each press, drag or release counts one. So press, release, "frames 30", press
  // gives a gap of 1 + 1 + 30 = 32.
  for (std::string cmd; in >> cmd;) {
    std::string rest;
    std::getline(in, rest);
    if (cmd == "frames") {
      frames += std::stoi(rest);
    } else if (cmd == "press" || cmd == "drag" || cmd == "release") {
      if (cmd == "press") {
        // The first press has none before it, so n presses give n - 1 gaps.
        if (seen) gaps.push_back(frames);
        seen = true;
        frames = 0;
      }
      ++frames;
    }
  }
  return gaps;
}

TEST(Autoplay, TapsArePacedByTheGivenSeconds) {
  std::string dir = TestDir();
  Outcome r = Pairlink(dir, "data",
                       "--headless --autoplay 1 --pace 0.5 --seed 2 --record '" + dir + "s.txt'");
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<int> gaps = PressGaps(Slurp(dir + "s.txt"));
  // Start, then the 80 tiles.
  ASSERT_EQ(gaps.size(), 80u);
  // A tap is a press frame and a release frame, then half a second of 60 frames a second.
  for (int g : gaps) EXPECT_GE(g, 2 + 30);
}

// The last line of standard output: the final dump.
nlohmann::json LastDump(const Outcome& r) {
  // A failed EXPECT does not end the test, so empty output still has to return something: a null
  // value.
  EXPECT_FALSE(r.lines.empty());
  return r.lines.empty() ? nlohmann::json() : nlohmann::json::parse(r.lines.back());
}

TEST(Replay, AnAutoplayedLevelReplaysFromItsRecordingToByteIdenticalDumps) {
  std::string dir = TestDir();
  Outcome rec = Pairlink(dir, "rec",
                         "--headless --autoplay 1 --pace 0.2 --seed 5 --record '" + dir + "s.txt'");
  ASSERT_EQ(rec.code, 0) << rec.err;
  ASSERT_EQ(LevelLines(rec).size(), 1u);
  // The seed comes from the script's first line: none is given to the replays.
  Outcome a = Pairlink(dir, "a", "--headless --script s.txt");
  Outcome b = Pairlink(dir, "b", "--headless --script s.txt");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  // No bot plays in a replay, so the dump is its one line of output.
  ASSERT_EQ(a.lines.size(), 1u);
  EXPECT_EQ(a.lines, b.lines);
  // The lines are compared as text, not as parsed JSON, so even the formatting of a number has to
  // agree.
  EXPECT_EQ(a.lines.back(), rec.lines.back());
  nlohmann::json dump = LastDump(a);
  // The whole level was played: the dump is past it.
  EXPECT_GT(dump["frame"].get<int>(), 60 * 20);
}

// A seed on the command line wins over the one in the script's first line, so the same taps meet a
// different game.
TEST(Replay, AnotherSeedOnTheCommandLineGivesAnotherGame) {
  std::string dir = TestDir();
  Outcome rec =
      Pairlink(dir, "rec", "--headless --autoplay 1 --pace 0 --seed 5 --record '" + dir + "s.txt'");
  ASSERT_EQ(rec.code, 0) << rec.err;
  Outcome other = Pairlink(dir, "other", "--headless --seed 6 --script s.txt");
  ASSERT_EQ(other.code, 0) << other.err;
  EXPECT_NE(LastDump(other), LastDump(rec));
}

TEST(Replay, AWindowSessionReplaysHeadlessToTheDumpItPrintedOnQuit) {
  // The bot plays in the window (SDL's dummy display) while the session is recorded.
  std::string dir = TestDir();
  Outcome win = Pairlink(dir, "win", "--autoplay 1 --pace 0 --seed 9 --record '" + dir + "w.txt'");
  ASSERT_EQ(win.code, 0) << win.err;
  ASSERT_EQ(LevelLines(win).size(), 1u);
  std::string script = Slurp(dir + "w.txt");
  // rfind with position 0 looks only at the start, so this asks whether the script begins with the
  // header. The header carries the seed and screen size, which the replay below is not given.
  EXPECT_EQ(script.rfind("# pairlink session: seed 9 screen 480 800 step ", 0), 0u) << script;
  Outcome replay = Pairlink(dir, "replay", "--headless --script w.txt");
  ASSERT_EQ(replay.code, 0) << replay.err;
  ASSERT_FALSE(replay.lines.empty());
  EXPECT_EQ(replay.lines.back(), win.lines.back());
}

// The step of each frame a recording names, in its order.
std::vector<std::string> StepLines(const std::string& script) {
  std::vector<std::string> steps;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("step ", 0) == 0) steps.push_back(line.substr(5));
  return steps;
}

TEST(Replay, AWindowSessionOnUnevenFramesReplaysToItsDumpAsOneOnFixedFramesDoes) {
  struct Case {
    const char* args;
    bool uneven;  // the recording names its frames' steps
  };
  const Case cases[] = {
      // Frames up to 30 ms late at random, on top of the wall clock's own unevenness.
      {"--jitter 0.03", true},
      {"--setting record_play=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string dir = TestDir();
    Outcome win = Pairlink(dir, "win",
                           std::string("--autoplay 1 --pace 0 --seed 9 --record w.txt ") + c.args);
    ASSERT_EQ(win.code, 0) << win.err;
    ASSERT_EQ(LevelLines(win).size(), 1u);
    const std::string script = Slurp(dir + "w.txt");
    const std::vector<std::string> steps = StepLines(script);
    if (c.uneven) {
      std::set<std::string> kinds(steps.begin(), steps.end());
      EXPECT_GE(kinds.size(), 4u) << script.substr(0, 2000);
      // Past the level's first touch too, not only the first frames.
      EXPECT_NE(script.find("step ", script.find("\npress ")), std::string::npos);
    } else {
      EXPECT_TRUE(steps.empty()) << steps.front();
    }
    Outcome replay = Pairlink(dir, "replay", "--headless --script w.txt");
    ASSERT_EQ(replay.code, 0) << replay.err;
    ASSERT_FALSE(replay.lines.empty());
    EXPECT_EQ(replay.lines.back(), win.lines.back());
  }
}

TEST(Replay, ASessionsSettingsTravelWithItsRecording) {
  // A fit that maps touches another way, and a server address its requests name (nothing answers
  // there): a replay without the settings would tap elsewhere and ask elsewhere.
  const char* cases[] = {"--setting keep_proportions=1 --screen 600 800",
                         "--setting server_host=http://127.0.0.9/"};
  for (const char* settings : cases) {
    SCOPED_TRACE(settings);
    std::string dir = TestDir();
    Outcome rec = Pairlink(
        dir, "rec",
        std::string("--headless --autoplay 1 --pace 0 --seed 5 --record s.txt ") + settings);
    ASSERT_EQ(rec.code, 0) << rec.err;
    Outcome replay = Pairlink(dir, "replay", "--headless --script s.txt");
    ASSERT_EQ(replay.code, 0) << replay.err;
    ASSERT_FALSE(replay.lines.empty());
    EXPECT_EQ(replay.lines.back(), rec.lines.back());
  }
}

TEST(Replay, ASessionRecordedOnSavedProgressReplaysInAFreshFolderAndLeavesItUntouched) {
  std::string dir = TestDir();
  // A first game leaves a high score and gems behind; the recorded session starts from them.
  ASSERT_EQ(Pairlink(dir, "rec", "--headless --autoplay 1 --pace 0 --seed 4").code, 0);
  Outcome rec =
      Pairlink(dir, "rec", "--headless --autoplay 1 --pace 0 --seed 5 --record '" + dir + "s.txt'");
  ASSERT_EQ(rec.code, 0) << rec.err;
  const std::string script = Slurp(dir + "s.txt");
  const std::string savedLine = script.substr(script.find('\n') + 1);
  ASSERT_EQ(savedLine.rfind("# pairlink saved: ", 0), 0u) << script.substr(0, 300);
  nlohmann::json saved = nlohmann::json::parse(savedLine.substr(18, savedLine.find('\n') - 18));
  ASSERT_GT(saved.value("HIGHSCORES_0", 0), 0) << "the recording starts from saved progress";
  Outcome replay = Pairlink(dir, "replay", "--headless --script s.txt");
  ASSERT_EQ(replay.code, 0) << replay.err;
  ASSERT_FALSE(replay.lines.empty());
  EXPECT_EQ(replay.lines.back(), rec.lines.back());
  EXPECT_FALSE(std::filesystem::exists(dir + "replay"))
      << "a replay plays on its recording's saved data, in memory";

  // A recording from before the device line, or with one that cannot be used: the replay still
  // makes no device-id in the data folder.
  const size_t device = script.find("\n# pairlink device: ");
  ASSERT_NE(device, std::string::npos);
  const size_t end = script.find('\n', device + 1);
  for (const std::string& line : {std::string(), std::string("\n# pairlink device: x")}) {
    SCOPED_TRACE(line);
    std::ofstream(dir + "old.txt", std::ios::trunc)
        << script.substr(0, device) + line + script.substr(end);
    Outcome old = Pairlink(dir, "old", "--headless --script old.txt");
    ASSERT_EQ(old.code, 0) << old.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "old")) << "no data folder, nor a device id in it";
  }
}

TEST(Replay, ARecordingOnAnotherScreenCarriesItsSize) {
  std::string dir = TestDir();
  Outcome rec = Pairlink(
      dir, "rec",
      "--headless --screen 600 800 --autoplay 1 --pace 0 --seed 3 --record '" + dir + "s.txt'");
  ASSERT_EQ(rec.code, 0) << rec.err;
  ASSERT_EQ(LevelLines(rec).size(), 1u) << "the bot taps through the camera on any screen";
  // No --screen is passed: the replay has to take 600 by 800 from the recording to reach the same
  // dump.
  Outcome replay = Pairlink(dir, "replay", "--headless --script s.txt");
  ASSERT_EQ(replay.code, 0) << replay.err;
  ASSERT_FALSE(replay.lines.empty());
  EXPECT_EQ(replay.lines.back(), rec.lines.back());
}

TEST(Autoplay, BadCommandLinesAreRefused) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--headless --autoplay 0", "--autoplay needs a number of levels"},
      {"--headless --autoplay x", "--autoplay needs a number of levels"},
      {"--headless --autoplay", "--autoplay needs a value"},
      {"--headless --autoplay 1 --pace -1", "--pace needs seconds"},
      {"--headless --autoplay 1 --pace soon", "--pace needs seconds"},
      {"--autoplay 1 --jitter 0.2", "--jitter needs seconds from 0 to 0.1"},
      {"--autoplay 1 --jitter -0.01", "--jitter needs seconds from 0 to 0.1"},
      {"--headless --autoplay 1 --script s.txt", "--autoplay and --script cannot go together"},
      {"--headless --record r.txt --script s.txt", "--record and --script cannot go together"},
      // Told before the session is played, not after.
      {"--headless --autoplay 1 --record no/such/r.txt", "cannot write the recording"},
      {"--headless --autoplay 1 --record .", "cannot write the recording \".\""},
      {"--autoplay 1 --record no/such/r.txt", "cannot write the recording"},
  };
  std::string dir = TestDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = Pairlink(dir, "data", c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
