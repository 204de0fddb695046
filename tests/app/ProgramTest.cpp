/*
 * Runs the built program as a child process and judges it from outside, by its exit code, output,
 * messages and files. Most tests give a script to Pairlink, which runs it headless in a folder
 * named after the test and process, then read the printed states back through Dumps. Runs within
 * one test share that folder, so a later run finds the saved data of an earlier one unless the
 * test removes it. The two window tests start the program themselves, because Pairlink adds
 * --headless and a dummy video driver.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  // Stays -1 if the program could not be started for want of PAIRLINK_BIN, and also stands for a
  // child that did not exit normally.
  int code = -1;
  std::string out, err;
  std::string dir;  // the run's working folder
};

// Reads in binary so that PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the built program on a script with the given extra arguments.
Outcome Pairlink(const std::string& script, const std::string& args = "") {
  const char* bin = std::getenv("PAIRLINK_BIN");
  // EXPECT, because gtest's ASSERT macros return without a value and so cannot be used in a
  // function that returns an Outcome.
  EXPECT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  Outcome r;
  if (!bin) return r;
  // ctest runs every test in its own process at the same time: give each its own files.
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string dir =
      testing::TempDir() + "pairlink_" + info->name() + "_" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);
  std::string scriptPath = dir + "script.txt", errPath = dir + "err.txt";
  r.dir = dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before the program opens it.
  std::ofstream(scriptPath) << script;
  // The cd makes relative names in a script, such as a screenshot's, land in the run's folder. The
  // args follow the default options, so a test can give --data-dir or --script again and have the
  // later one count. They reach the shell unquoted, which lets a test add quotes or a redirection
  // of its own. Errors go to a file because popen carries just the standard output.
  std::string cmd = std::string("cd '") + dir +
                    "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin +
                    "' --headless --data-dir '" + dir + "pairlink_data' --script '" + scriptPath +
                    "' " + args + " 2>'" + errPath + "'";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  // Reads to the end before pclose: closing the pipe early would lose output and could end the
  // program with SIGPIPE.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = Slurp(errPath);
  return r;
}

// Each output line has to be a JSON text. Any other line makes parse throw and fails the test, so
// this also checks that nothing else is printed to standard output.
std::vector<nlohmann::json> Dumps(const std::string& out) {
  std::vector<nlohmann::json> dumps;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::json::parse(line));
  return dumps;
}

TEST(Program, TappingStartShowsInTheDump) {
  Outcome r = Pairlink(
      "# the menu, then its start button\n"
      "frames 3\n"
      "dump\n"
      "tap 20 20           # nothing there\n"
      "tapobj PlayButton\n"
      "dump\n"
      "wait 1\n"
      "dump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto d = Dumps(r.out);
  ASSERT_EQ(d.size(), 3u) << r.out;
  auto has = [](const nlohmann::json& dump, const char* name) {
    return std::find(dump["objects"].begin(), dump["objects"].end(), name) != dump["objects"].end();
  };
  EXPECT_EQ(d[0]["frame"], 3);
  EXPECT_TRUE(has(d[0], "MenuPage"));
  EXPECT_FALSE(has(d[0], "MainPage"));
  EXPECT_EQ(d[1]["frame"], 7);  // every tap takes two frames
  // The default step is 1/60 s, and 3 frames plus two taps of 2 frames each make 7, about 0.117 s.
  EXPECT_NEAR(d[1]["time"].get<double>(), 7 / 60.0, 1e-5);
  EXPECT_TRUE(has(d[2], "MainPage"));
  EXPECT_FALSE(has(d[2], "MenuPage")) << "the menu is gone once the slide ends";
}

TEST(Program, PauseStopsTheClockButFramesGoOn) {
  Outcome r =
      Pairlink("wait 0.5\ndump\npause\nwait 1\nfocus 0\nfocus 1\ndump\nresume\nframes 6\ndump\n",
               "--step 0.1");
  ASSERT_EQ(r.code, 0) << r.err;
  auto d = Dumps(r.out);
  ASSERT_EQ(d.size(), 3u);
  // With a step of 0.1 s, the first wait takes 5 frames. The paused wait of 1 s adds 10 more while
  // the time stays at 0.5, and the focus changes add neither frames nor time. After resume, 6
  // frames bring the time to 1.1.
  EXPECT_EQ(d[0]["frame"], 5);
  EXPECT_NEAR(d[1]["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(d[1]["frame"], 15);
  EXPECT_NEAR(d[2]["time"].get<double>(), 1.1, 1e-6);
}

TEST(Program, QuitEndsTheRunEarly) {
  Outcome r = Pairlink("dump\nquit\ndump\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Dumps(r.out).size(), 1u);
}

TEST(Program, ALogLineThatIsNotUtf8IsDumpedWithTheBadBytesReplaced) {
  // A data folder that cannot be made: its name, with a byte that is not UTF-8, is logged.
  Outcome r = Pairlink("frames 2\ndump\n", "--data-dir '/proc/x\xff'");
  ASSERT_EQ(r.code, 0) << r.err;
  auto d = Dumps(r.out);
  ASSERT_EQ(d.size(), 1u) << r.out;
  // JSON text must be UTF-8, and nlohmann's dump throws on a bad byte by default. Here the byte FF
  // has to come back as U+FFFD, which is EF BF BD in UTF-8.
  bool named = false;
  for (const auto& line : d[0]["log"])
    named = named || line.get<std::string>().find("/proc/x\xef\xbf\xbd") != std::string::npos;
  EXPECT_TRUE(named) << d[0]["log"].dump();
}

TEST(Program, BadLinesStopTheRunBeforeItStartsAndNameTheLine) {
  struct Case {
    std::string script;
    const char* expect;  // in the message
  };
  // Some rows sit on either side of a limit: 1e39 does not fit a float and is no number of
  // seconds, while 3.4e38 just fits and is refused for its frame count. The paused wait shows that
  // the frame limit also holds while the clock stands still. The row with a zero byte gives its
  // length, 10, because a string made from a plain literal would end at that byte.
  std::vector<Case> cases = {
      {"frames 1\n# fine\nbogus 3\n", "line 3: unknown command \"bogus\""},
      {"tap 10\n", "line 1: tap needs a design point"},
      {"\n\ndrag 1 2 3\n", "line 3: drag needs a design point"},
      {"wait soon\n", "line 1: wait needs seconds"},
      {"wait -1\n", "line 1: wait needs seconds"},
      {"frames 2.5\n", "line 1: frames needs a count"},
      {"focus 2\n", "line 1: focus needs 0 or 1"},
      {"step\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"step -0.01\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"step 1.5\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"step nan\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"step 0.02s\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"step 0.01 0.02\n", "line 1: step needs seconds per frame from 0 to 1"},
      {"clock\n", "line 1: clock needs a time in whole seconds"},
      {"clock 12.5\n", "line 1: clock needs a time in whole seconds"},
      {"clock 99999999999999999999\n", "line 1: clock needs a time in whole seconds"},
      {"dump now\n", "line 1: dump takes nothing"},
      {"tapobj\n", "line 1: tapobj needs an object name"},
      {"shot\n", "line 1: shot needs a file name"},
      // Input that would run for ever, or quietly mean something else.
      {"wait 1e39\n", "line 1: wait needs seconds"},
      {"wait 3.4e38\n", "line 1: wait runs more than 1000000 frames"},
      {"pause\nwait 1e9\n", "line 2: wait runs more than 1000000 frames"},
      {"frames 100000000\n", "line 1: frames needs a count from 0 to 1000000"},
      {"tap 1e39 5\n", "line 1: tap needs a design point"},
      {"tap inf 5\n", "line 1: tap needs a design point"},
      {"press 5 -2e6\n", "line 1: press needs a design point"},
      {std::string("tap 5\0x 6\n", 10), "line 1: a control character (byte 0x00)"},
      {"# a comment \x01\n", "line 1: a control character (byte 0x01)"},
      {"web soon\n", "line 1: web takes seconds"},
      {"web 1 2\n", "line 1: web takes seconds"},
      {"web 601\n", "line 1: web takes seconds"},
      // Keys the game does nothing with, one a window has and one it may have.
      {"key F13\n", "line 1: key needs a key name the game answers to (Escape, Return"},
      {"key \xC3\x84\n", "line 1: key needs a key name the game answers to"},
      {"key escape\n", "line 1: key needs a key name the game answers to"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The good dump in front would print something if commands ran as they were read, so empty
    // output shows that the whole script is checked first.
    Outcome r = Pairlink("dump\n" + c.script);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
    std::string expect = c.expect;
    // The script gained a first line, so the named line is one further down.
    size_t at = expect.find("line ") + 5;
    int n = std::stoi(expect.substr(at));
    expect.replace(at, std::to_string(n).size(), std::to_string(n + 1));
    EXPECT_NE(r.err.find(expect), std::string::npos) << r.err;
  }
}

// Starts the window with DISPLAY on a loopback port that takes connections and never answers;
// answers the process.
pid_t StartOnDeafDisplay(int display, const std::string& dir) {
  const char* bin = std::getenv("PAIRLINK_BIN");
  EXPECT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  if (!bin) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // A host in DISPLAY makes the X client connect over TCP, to port 6000 plus the display number,
    // instead of a local socket.
    setenv("DISPLAY", ("127.0.0.1:" + std::to_string(display)).c_str(), 1);
    // An inherited driver choice or a Wayland session would keep SDL away from the X display under
    // test.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The reopened stderr survives execl, so the program's messages go to this file. Mode "w"
    // empties it at each start, leaving the text of the latest run.
    if (FILE* err = std::freopen((dir + "err.txt").c_str(), "w", stderr)) (void)err;
    // The path is given twice, as the file to run and as argv[0]. The list must end in a null of
    // pointer type, hence the cast.
    execl(bin, bin, "--data-dir", (dir + "data").c_str(), static_cast<char*>(nullptr));
    // Reached only if execl failed. _exit skips the exit handlers and the stdio buffers copied
    // from the test process, which would otherwise be flushed twice.
    _exit(127);
  }
  return pid;
}

// The process's wait status once it ended within the seconds; -1 (and the process killed) if not.
int EndedWithin(pid_t pid, double seconds) {
  // Looks 50 times a second, so 2 seconds are 100 looks with 20 ms between them. WNOHANG makes
  // waitpid return 0 at once while the process still runs.
  for (int i = 0; i < int(seconds * 50); ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(20000);
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be ignored, so this wait ends, and it clears away the finished child.
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(Program, ADisplayThatNeverAnswersHearsSignalsAndIsGivenUpAfterFiveSeconds) {
  // A listening socket nobody reads: the kernel takes the connection, no X server answers it.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int display = -1;
  // Starting from the process id keeps tests running side by side apart: process 12345 begins at
  // display 645, port 6645. A taken port fails to bind and the next one is tried.
  for (int n = 300 + getpid() % 500; n < 2000 && display < 0; ++n) {
    addr.sin_port = htons(uint16_t(6000 + n));
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) display = n;
  }
  ASSERT_GE(display, 0);
  // Nothing calls accept, so the connections of all three runs stay in the queue, which has room
  // for 16.
  ASSERT_EQ(listen(listener, 16), 0);
  const std::string dir = testing::TempDir() + "pairlink_deaf_" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);

  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const pid_t pid = StartOnDeafDisplay(display, dir);
    ASSERT_GT(pid, 0);
    usleep(500000);  // well into opening the display
    kill(pid, sig);
    // At most about 2.5 s after the start, well before the 5 s limit, so giving up on the display
    // cannot pass for hearing the signal.
    const int status = EndedWithin(pid, 2);
    ASSERT_NE(status, -1) << "the signal was not heard";
    // The process must have died of the signal itself; exiting with a code of its own would not
    // do.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
  }

  const pid_t pid = StartOnDeafDisplay(display, dir);
  ASSERT_GT(pid, 0);
  // Leaves 3 s beyond the program's own limit of 5 s for a slow machine.
  const int status = EndedWithin(pid, 8);
  ASSERT_NE(status, -1) << "still waiting for the display";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  const std::string err = Slurp(dir + "err.txt");
  EXPECT_NE(err.find("did not answer within 5 s"), std::string::npos) << err;
  // The socket has to stay open until the last run is over, or the connection would be refused
  // instead of left unanswered.
  close(listener);
  std::filesystem::remove_all(dir);
}

TEST(Program, AMissingObjectStopsTheRunAtItsLine) {
  Outcome r = Pairlink("dump\ntapobj NoSuchThing\ndump\n");
  EXPECT_EQ(r.code, 2);
  // Object names are looked up when their line runs, unlike syntax, which is checked beforehand:
  // the first dump is printed and the second is not.
  EXPECT_EQ(Dumps(r.out).size(), 1u);
  EXPECT_NE(r.err.find("line 2: no active object named \"NoSuchThing\""), std::string::npos)
      << r.err;
}

TEST(Program, ShotsHaveTheEmulatedScreenSize) {
  for (auto [w, h] :
       std::vector<std::pair<int, int>>{{480, 800}, {720, 1280}, {768, 1024}, {640, 1000}}) {
    std::string name = "shot_" + std::to_string(w) + ".png";
    Outcome r = Pairlink("frames 2\nshot " + name + "\n",
                         "--screen " + std::to_string(w) + " " + std::to_string(h));
    ASSERT_EQ(r.code, 0) << r.err;
    std::string png = Slurp(r.dir + name);
    // Bytes 16 to 23 of a PNG hold its width and height, so at least 24 are needed before be32 may
    // read them.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Joins four bytes, highest first. The casts keep bytes from 0x80 up from turning negative
    // where char is signed: 480 is 00 00 01 E0, and E0 must count as 224 to give 256 + 224.
    auto be32 = [&](size_t at) {
      return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
             uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), w);
    EXPECT_EQ(be32(20), h);
  }
}

TEST(Program, AShotThatCannotBeWrittenFails) {
  Outcome r = Pairlink("shot /nonexistent-folder/x.png\n");
  // Code 1 sets a failed write apart from refused input and a missing object, which end with 2.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("line 1: cannot write the screenshot"), std::string::npos) << r.err;
}

TEST(Program, BadCommandLinesExitWithUsage) {
  // The long seed is 2^64, one more than 64 bits can hold. The quotes in the last entry are for
  // the shell, so that an empty argument reaches the program.
  for (const char* args : {"--screen 480", "--seed x", "--step 0", "--frobnicate", "--step 1e-9",
                           "--seed 18446744073709551616", "--seed -1", "--data-dir ''"}) {
    SCOPED_TRACE(args);
    Outcome r = Pairlink("dump\n", args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: pairlink"), std::string::npos);
  }
}

TEST(Program, InputThatCannotBeAScriptIsNamedAndRefused) {
  std::filesystem::create_directories(testing::TempDir() + "a_folder");
  // Opened by name, /dev/zero is refused for not being a regular file. Through standard input it
  // is an endless stream, so reading has to stop at the size limit.
  struct Case {
    std::string args;
    const char* message;
  } cases[] = {
      {"--script '" + testing::TempDir() + "a_folder'", "is not a file"},
      {"--script /dev/zero", "is not a file"},
      {"--script - </dev/zero", "is larger than 16 MiB"},
      {"--script /no/such/script", "cannot be found"},
      {"--setting server_hots=http://127.0.0.1/", "unknown setting \"server_hots\" (known: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Outcome r = Pairlink("dump\n", c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(Program, AByteOrderMarkIsSkippedSoARecordedHeaderStillApplies) {
  // The mark is the bytes EF BB BF. Left in place, they would keep the first line from beginning
  // with #.
  Outcome r = Pairlink(
      "\xEF\xBB\xBF# pairlink session: seed 7 screen 480 800 step 0.016666666666666666 clock 0\n"
      "# pairlink saved: {\"GemNum\": 9}\n"
      "dump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("playing on the recording's saved data (1 values"), std::string::npos)
      << r.err;
  auto d = Dumps(r.out);
  ASSERT_EQ(d.size(), 1u);
  // The value comes from the recording's saved line, as this run's own data folder had no such
  // number.
  EXPECT_EQ(d[0]["prefs"]["GemNum"], 9);
}

TEST(Program, SeedsAboveTwoToTheSixtyThirdAreTakenWhole) {
  // Both were read as 2^63 - 1 before, and so played the same board.
  const char* script = "frames 3\ntapobj PlayButton\nwait 1\ndump\n";
  // This is 2^64 - 1, the largest seed that fits; the next number up is among the refused command
  // lines.
  Outcome a = Pairlink(script, "--seed 18446744073709551615");
  Outcome b = Pairlink(script, "--seed 9223372036854775807");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  auto da = Dumps(a.out), db = Dumps(b.out);
  ASSERT_EQ(da.size(), 1u);
  ASSERT_EQ(db.size(), 1u);
  // Without this, no board in the first run against a dealt one in the second would count as
  // different.
  ASSERT_FALSE(da[0]["board"].is_null());
  EXPECT_NE(da[0]["board"], db[0]["board"]);
}

TEST(Program, RunsWithoutASeedDealDifferentBoards) {
  // Each run draws a 64-bit seed from the system; equal boards would take equal seeds (odds
  // 2^-64) or two seeds dealing the same 80 tiles, far less likely still.
  const char* script = "frames 3\ntapobj PlayButton\nwait 1\ndump\n";
  // Both calls use the same folder, since its name depends on just the test and the process.
  Outcome a = Pairlink(script);
  // Both start from no saved data, as two first launches do.
  std::filesystem::remove_all(a.dir + "pairlink_data");
  Outcome b = Pairlink(script);
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  auto da = Dumps(a.out), db = Dumps(b.out);
  ASSERT_EQ(da.size(), 1u);
  ASSERT_EQ(db.size(), 1u);
  ASSERT_FALSE(da[0]["board"].is_null());
  EXPECT_NE(da[0]["board"], db[0]["board"]);
}

TEST(Program, AHugeSettingsFileIsNotReadWhole) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  // Must match the folder Pairlink builds for this test, or the program would never see the file.
  std::string data = testing::TempDir() + "pairlink_" + info->name() + "_" +
                     std::to_string(getpid()) + "/pairlink_data";
  std::filesystem::create_directories(data);
  { std::ofstream(data + "/settings.json") << "{}"; }
  // 100 MiB, a hundred times the limit. The braces' content has already closed the file, and
  // resizing fills the added length with zeros.
  std::filesystem::resize_file(data + "/settings.json", 100u << 20);
  Outcome r = Pairlink("dump\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("settings.json is larger than 1 MiB; using the built-in values"),
            std::string::npos)
      << r.err;
}

TEST(Program, TheWindowWithNoDisplaySaysSoAndExitsWithTwo) {
  const char* bin = std::getenv("PAIRLINK_BIN");
  ASSERT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  const std::string dir = testing::TempDir() + "pairlink_nodisplay_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  // It used to run unseen for ever on SDL's offscreen driver: the time-out ends it with 124.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" +
                          std::string(bin) + "' --data-dir '" + dir + "/data' 2>'" + dir +
                          "/err' >/dev/null";
  // timeout and the shell both pass on the program's own exit code, so a 2 here is the program's
  // answer.
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string err = Slurp(dir + "/err");
  EXPECT_NE(err.find("pairlink: cannot show the game: no display"), std::string::npos) << err;
  EXPECT_NE(err.find("use --headless"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
}

}  // namespace
