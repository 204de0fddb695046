// The game program against a game server: the real pairlink-server (SQLite, and PostgreSQL when
// ./test gives a throwaway cluster) and, for faults, a small server of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/ServerProcess.h"
#include "common/TempFolder.h"
#include "common/TestHttpServer.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

struct GameRun {
  int code = -1;
  std::vector<json> dumps;
  std::string err;
};

// Runs the game headless (on a script, unless it is empty) with its saved data in data and the
// server at host.
GameRun Game(const TempFolder& dir, const std::string& data, const std::string& host,
             const std::string& script, const std::string& args = "") {
  const char* bin = std::getenv("PAIRLINK_BIN");
  EXPECT_NE(bin, nullptr) << "PAIRLINK_BIN is not set (run under ctest)";
  GameRun r;
  if (!bin) return r;
  const std::string scriptPath = dir.File(data + ".script"), errPath = dir.File(data + ".err");
  TempFolder::Write(scriptPath, script);
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(bin) +
                          "' --headless --data-dir '" + dir.File(data) +
                          "' --setting server_host=http://" + host + "/ " + args +
                          (script.empty() ? "" : " --script '" + scriptPath + "'") + " 2>'" +
                          errPath + "'";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') r.dumps.push_back(json::parse(line));
  r.err = TempFolder::Read(errPath);
  return r;
}

// The synctype of every request in a dump's web section.
std::vector<std::string> Kinds(const json& dump) {
  std::vector<std::string> kinds;
  for (const json& r : dump["web"]["requests"])
    for (const json& f : r["form"])
      if (f[0] == "synctype")
        kinds.push_back(f[1].get<std::string>() + ":" + r["outcome"].get<std::string>());
  return kinds;
}

bool HasObject(const json& dump, const std::string& name) {
  for (const json& o : dump["objects"])
    if (o == name) return true;
  return false;
}

// pairlink-server on port 7538 of a loopback address of its own, stopped with SIGTERM.
class GameServer {
 public:
  // False when the program is not there or would not start.
  bool Start(const std::string& folder, const std::string& postgres) {
    std::filesystem::create_directories(folder);
    // The configuration the game should receive.
    TempFolder::Write(folder + "/config.json", R"({"appId":26,"version":2,"activationGems":10,
      "InAdShow":1,"TuiRate":40,"TuiIcon":"sunfield","TuiAppId":"org.pairlink.sunfield",
      "IAd_Show":0,"IAd_Unit":"","FlowTuiIcon":"tidepool","FlowTuiAppleId":"org.pairlink.tidepool",
      "Submit_Cha":3600,"iosid":"1000000026"})");
    std::vector<std::string> options = {
        "--port", "7538", "--picture-port", "0", "--data-dir", folder, "--config",
        folder + "/config.json",
        // The game of a sanitizer build replays too, beyond the usual address-space limit.
        "--verify-memory-mb=0"};
    if (!postgres.empty()) {
      options.push_back("--postgres");
      options.push_back(postgres);
    }
    return process_.Start(folder, options, 7538, "/leaderboard");
  }
  void Stop() { process_.Stop(); }
  const std::string& host() const { return process_.host(); }

 private:
  ServerProcess process_;
};

// The store behind the server: SQLite, or PostgreSQL when the run has a throwaway cluster.
class RealServer : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string postgres;
    if (GetParam() == "postgres") {
      const char* conninfo = std::getenv("PAIRLINK_TEST_POSTGRES");
      if (!conninfo) GTEST_SKIP() << "no PostgreSQL server for this run (PAIRLINK_TEST_POSTGRES)";
      postgres = std::string(conninfo) + " dbname=postgres";
    }
    if (!std::getenv("PAIRLINK_SERVER_BIN")) GTEST_SKIP() << "PAIRLINK_SERVER_BIN is not set";
    ASSERT_TRUE(server.Start(dir.File("server"), postgres))
        << TempFolder::Read(dir.File("server/server.log"));
  }
  TempFolder dir;
  GameServer server;
};

TEST_P(RealServer, TheFirstStartActivatesAndTheSecondFetchesTheConfiguration) {
  GameRun first = Game(dir, "data", server.host(), "web\ndump\n");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.dumps.size(), 1u);
  const json& a = first.dumps[0];
  EXPECT_EQ(Kinds(a), std::vector<std::string>{"updatedata:ok"}) << a["web"];
  EXPECT_EQ(a["web"]["NetAvailable"], 1);
  EXPECT_EQ(a["prefs"]["activate"], 1);
  // The gift of 10, and the sign-in reward of 2 or 3 the menu pays.
  const int gems = a["gems"]["GEMNUM"].get<int>();
  EXPECT_TRUE(gems == 12 || gems == 13) << gems;
  EXPECT_FALSE(HasObject(a, "FeedBackBtn")) << "no configuration yet: no feedback buttons";

  GameRun second = Game(dir, "data", server.host(), "web\ndump\n");
  ASSERT_EQ(second.code, 0) << second.err;
  const json& b = second.dumps.at(0);
  EXPECT_EQ(Kinds(b), std::vector<std::string>{"branddata:ok"}) << b["web"];
  const json& prefs = b["prefs"];
  EXPECT_EQ(prefs["InAdShow"], 1);
  EXPECT_EQ(prefs["tuijian_Rate"], 40);
  EXPECT_EQ(prefs["tujian_icon"], "sunfield");
  EXPECT_EQ(prefs["tujian_appId"], "org.pairlink.sunfield");
  EXPECT_EQ(prefs["flowtujian_icon"], "tidepool");
  EXPECT_EQ(prefs["flowtui_appleId"], "org.pairlink.tidepool");
  EXPECT_EQ(prefs["updateTimeCha"], 3600);
  EXPECT_EQ(prefs["RateAppId"], "1000000026");
  EXPECT_EQ(prefs["web_config_version"], 2);
  EXPECT_EQ(prefs["updateVersion"], 2);
  EXPECT_GE(b["gems"]["GEMNUM"].get<int>(), gems) << "no second gift";

  // The next start's menu shows the feedback buttons the configuration switched on, and asks
  // with the version it has, so nothing new comes.
  GameRun third = Game(dir, "data", server.host(), "web\ndump\n");
  ASSERT_EQ(third.code, 0) << third.err;
  EXPECT_TRUE(HasObject(third.dumps.at(0), "FeedBackBtn"));
  EXPECT_EQ(Kinds(third.dumps.at(0)), std::vector<std::string>{"branddata:ok"});
}

TEST_P(RealServer, ResultsGoOutAtFocusLossAndAtQuitAndComeBackOnANewDataFolder) {
  // The bot plays a level; its high score goes out when the program quits.
  GameRun played = Game(dir, "data", server.host(), "", "--autoplay 1 --pace 0 --seed 3");
  ASSERT_EQ(played.code, 0) << played.err;
  GameRun look = Game(dir, "data", server.host(), "web\nfocus 0\nweb\ndump\n");
  ASSERT_EQ(look.code, 0) << look.err;
  const json& d = look.dumps.at(0);
  const int high = d["high"][0]["stored"].get<int>();
  EXPECT_GT(high, 0);
  // Losing the focus sends nothing new (all went out at quit) unless gems changed since.
  for (const std::string& k : Kinds(d)) EXPECT_NE(k.find(":ok"), std::string::npos) << k;
  EXPECT_FALSE(d["prefs"].contains("DeviceKey")) << "the device's secret is never dumped";

  // Another data folder with the device's id but not the key its first reply gave: the server
  // gives nothing back, neither the score nor a second gift.
  std::filesystem::create_directories(dir.File("fresh"));
  std::filesystem::copy_file(dir.File("data/device-id"), dir.File("fresh/device-id"));
  GameRun fresh = Game(dir, "fresh", server.host(), "web\ndump\n");
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  const json& f = fresh.dumps.at(0);
  EXPECT_EQ(Kinds(f), std::vector<std::string>{"updatedata:HTTP 403"});
  EXPECT_EQ(f["high"][0]["HIGHSCORE"], 0);
  EXPECT_LE(f["gems"]["GEMNUM"].get<int>(), 3) << "only the sign-in reward";
}

TEST_P(RealServer, AnUploadAtFocusLossReachesTheServer) {
  // The menu pays the sign-in reward, so the gem count is to go out.
  GameRun run =
      Game(dir, "data", server.host(), "web\nfocus 0\nweb\ndump\nfocus 1\nfocus 0\nweb\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(Kinds(run.dumps[0]), (std::vector<std::string>{"updatedata:ok", "updatedata:ok"}));
  EXPECT_FALSE(run.dumps[0]["gems"]["GemChange"]);
  EXPECT_EQ(run.dumps[0]["prefs"]["UploadPending"], 0);
  EXPECT_TRUE(Kinds(run.dumps[1]).empty()) << "nothing is pending the second time";
}

TEST_P(RealServer, TheUploadAtQuitIsMarkedAsTaken) {
  // The menu pays the sign-in reward: the gem count goes out when the program quits.
  GameRun first = Game(dir, "data", server.host(), "web\ndump\n");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_TRUE(first.dumps.at(0)["gems"]["GemChange"]) << "something to upload at quit";
  // The next start has nothing new, so it keeps nothing pending and sends nothing at a focus loss.
  GameRun second = Game(dir, "data", server.host(), "web\ndump\nfocus 0\nweb\ndump\n");
  ASSERT_EQ(second.code, 0) << second.err;
  ASSERT_EQ(second.dumps.size(), 2u);
  const json& d = second.dumps[0];
  EXPECT_EQ(d["prefs"]["UploadPending"], 0);
  EXPECT_FALSE(d["gems"]["GemChange"]);
  EXPECT_EQ(Kinds(d), std::vector<std::string>{"branddata:ok"}) << d["web"];
  EXPECT_TRUE(Kinds(second.dumps[1]).empty()) << second.dumps[1]["web"];
}

INSTANTIATE_TEST_SUITE_P(Stores, RealServer, ::testing::Values("sqlite", "postgres"));

// A server of the test's own on port 7538 of a loopback address of its own.
class FaultServer : public ::testing::Test {
 protected:
  void SetUp() override {
    host = server.StartOnPort(7538);
    ASSERT_FALSE(host.empty());
  }
  TempFolder dir;
  TestHttpServer server;
  std::string host;
};

TEST_F(FaultServer, TheFrameLoopNeverWaitsAndTheWebCommandWaitsOnlyAsLongAsItIsTold) {
  server.Delay(3000ms);
  GameRun run = Game(dir, "data", host, "frames 30\ndump\nweb 0.3\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_EQ(run.dumps[0]["frame"], 30);
  EXPECT_EQ(Kinds(run.dumps[0]), std::vector<std::string>{"updatedata:in flight"});
  bool logged = false;
  for (const json& line : run.dumps[1]["log"])
    logged |= line.get<std::string>().find("still in flight") != std::string::npos;
  EXPECT_TRUE(logged) << run.dumps[1]["log"];
  server.Stop();
}

TEST_F(FaultServer, BrokenRepliesLeaveTheGameRunningAndTheDeviceToBeActivatedNextTime) {
  for (const char* body : {"", "not json", R"({"state":"success","type":2,"Gems":"x"})"}) {
    SCOPED_TRACE(body);
    server.AnswerText(body);
    GameRun run = Game(dir, "data", host, "web\ndump\nwait 2\ndump\n");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_GT(run.dumps[1]["frame"].get<int>(), run.dumps[0]["frame"].get<int>());
  }
  // Only the last reply succeeded: the device is activated, the bad gem count granted nothing.
  GameRun next = Game(dir, "data", host, "web\ndump\n");
  EXPECT_EQ(Kinds(next.dumps.at(0)), std::vector<std::string>{"branddata:ok"});
}

TEST_F(FaultServer, AReplayAnswersFromItsRecordingWithoutTheNetwork) {
  server.AnswerText(R"({"state":"success","type":2,"Gems":7,"score":"5000"})");
  // The bot's level takes a tenth of a second: on a loaded machine the reply can miss it, and that
  // session is a case of its own below.
  GameRun rec;
  std::string recording;
  for (int tries = 0; tries < 20 && recording.find("# pairlink web: ") == std::string::npos;
       ++tries) {
    rec = Game(dir, "rec" + std::to_string(tries), host, "",
               "--autoplay 1 --pace 0 --seed 4 --record '" + dir.File("s.txt") + "'");
    ASSERT_EQ(rec.code, 0) << rec.err;
    recording = TempFolder::Read(dir.File("s.txt"));
  }
  ASSERT_NE(recording.find("# pairlink web: "), std::string::npos) << recording.substr(0, 500);
  ASSERT_FALSE(rec.dumps.empty());
  const size_t asked = server.seen().size();
  server.Stop();

  GameRun replay = Game(dir, "replay", host, recording);
  ASSERT_EQ(replay.code, 0) << replay.err;
  ASSERT_FALSE(replay.dumps.empty());
  EXPECT_EQ(replay.dumps.back(), rec.dumps.back());
  EXPECT_GE(replay.dumps.back()["high"][0]["HIGHSCORE"].get<int>(), 5000) << "the restored score";
  EXPECT_EQ(server.seen().size(), asked);
}

TEST_F(FaultServer, ARequestStillOutWhenTheRecordingEndedStaysOutInItsReplay) {
  server.Delay(3000ms);
  GameRun rec = Game(dir, "rec", host, "",
                     "--autoplay 1 --pace 0 --seed 4 --record '" + dir.File("s.txt") + "'");
  ASSERT_EQ(rec.code, 0) << rec.err;
  ASSERT_FALSE(rec.dumps.empty());
  const std::string recording = TempFolder::Read(dir.File("s.txt"));
  ASSERT_EQ(recording.find("# pairlink web: "), std::string::npos) << "no reply came in time";
  server.Stop();

  GameRun replay = Game(dir, "replay", host, recording);
  ASSERT_EQ(replay.code, 0) << replay.err;
  ASSERT_FALSE(replay.dumps.empty());
  EXPECT_EQ(replay.dumps.back(), rec.dumps.back());
  EXPECT_EQ(replay.dumps.back()["web"]["requests"][0]["outcome"], "in flight");
}

}  // namespace

// Whether the server's leaderboard page comes to rank the score within 10 s: verification runs
// off the request path.
static bool LeaderboardRanks(const std::string& host, int score) {
  const std::string row = "<td class=\"score\">" + std::to_string(score) + "</td>";
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    httplib::Client client(host, 7538);
    if (auto res = client.Get("/leaderboard"); res && res->body.find(row) != std::string::npos)
      return true;
  }
  return false;
}

TEST_P(RealServer, ARecordedSessionsHighScoreIsReplayedByTheServerAndRanked) {
  GameRun played = Game(dir, "data", server.host(), "",
                        "--autoplay 1 --pace 0 --seed 8 --record '" + dir.File("game.txt") + "'");
  ASSERT_EQ(played.code, 0) << played.err;
  ASSERT_FALSE(played.dumps.empty());
  const int high = played.dumps.back()["high"][0]["stored"].get<int>();
  ASSERT_GT(high, 0);
  EXPECT_TRUE(LeaderboardRanks(server.host(), high))
      << "the upload at quit carried its recording, and only a replayed score is ranked";
}

TEST_P(RealServer, AWindowSessionsHighScoreIsRankedWithNoSwitchOrOption) {
  const char* bin = std::getenv("PAIRLINK_BIN");
  ASSERT_NE(bin, nullptr);
  // The bot plays in the window (SDL's dummy display) on the wall clock's frames, recorded in
  // memory as every session is.
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(bin) +
                              "' --autoplay 1 --pace 0 --seed 12 --data-dir '" +
                              dir.File("window") + "' --setting server_host=http://" +
                              server.host() + "/ >'" + dir.File("window.out") + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << TempFolder::Read(dir.File("window.out"));
  const std::string out = TempFolder::Read(dir.File("window.out"));
  const size_t at = out.find("best score ");
  ASSERT_NE(at, std::string::npos) << out;
  const int high = std::atoi(out.c_str() + at + 11);
  ASSERT_GT(high, 0);
  EXPECT_TRUE(LeaderboardRanks(server.host(), high)) << out;
}
