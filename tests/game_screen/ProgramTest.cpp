/*
 * Tests the built program from outside, as a separate process. Each run writes a script of taps
 * and waits, starts the program through the shell and parses every line it prints as a JSON dump,
 * which the test compares with the screen expected at that point.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the built program headless on a script in a folder of this test's own; answers the
// exit code and one dump per line of output.
int Pairlink(const std::string& script, std::vector<nlohmann::json>& dumps,
             const std::string& args = "") {
  const char* bin = std::getenv("PAIRLINK_BIN");
  // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
  // and the next line leaves.
  EXPECT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  if (!bin) return -1;
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir =
      testing::TempDir() + "screens_" + info->name() + "_" + std::to_string(getpid()) + "/";
  // The test name and process id keep tests running side by side apart. Runs within one test share
  // the folder, data included.
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir + "script.txt") << script;
  // The cd lets the script be named by a relative path, the dummy drivers do without display and
  // sound, and dropping stderr leaves only the dumps to parse.
  const std::string cmd = "cd '" + dir + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                          bin + "' --headless --seed 3 --data-dir '" + dir +
                          "data' --script script.txt " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) dumps.push_back(nlohmann::json::parse(line));
  // pclose answers a wait status, from which the exit code has to be unpacked.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> WindowClasses(const nlohmann::json& dump) {
  std::vector<std::string> out;
  for (const auto& w : dump["windows"]) out.push_back(w["class"]);
  return out;
}

TEST(Program, StartsAtTheMenuAndStartLeadsToALevel) {
  for (const char* screen : {"--screen 480 800", "--screen 768 1024"}) {
    SCOPED_TRACE(screen);
    // Pairlink appends to the list, so each screen size needs a fresh one for the count of four to
    // hold.
    std::vector<nlohmann::json> d;
    ASSERT_EQ(Pairlink("wait 1\ndump\n"
                       "tapobj PlayButton\nwait 1\ndump\n"
                       "wait 5\ndump\n"
                       "tapobj PauseObj\nwait 1\ndump\n",
                       d, screen),
              0);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["page"], 1);
    EXPECT_TRUE(d[0]["level"].is_null()) << "no game screen on the menu";
    EXPECT_TRUE(WindowClasses(d[0]).empty());

    EXPECT_EQ(d[1]["page"], 2);
    EXPECT_EQ(WindowClasses(d[1]), std::vector<std::string>{"LevelTipScript"});
    EXPECT_EQ(d[1]["level"]["number"], 1);
    EXPECT_EQ(d[1]["level"]["score"], 0);
    // The full board of 8 x 10 tiles is already laid under the tip, though play has not begun.
    EXPECT_EQ(d[1]["level"]["tiles"], 80);
    EXPECT_FALSE(d[1]["level"]["playing"]);

    EXPECT_TRUE(WindowClasses(d[2]).empty());
    EXPECT_TRUE(d[2]["level"]["playing"]);
    EXPECT_LT(d[2]["level"]["time"].get<double>(), 150);

    EXPECT_EQ(WindowClasses(d[3]), std::vector<std::string>{"PauseWin"});
    EXPECT_TRUE(d[3]["level"]["paused"]);
  }
}

}  // namespace
