/*
 * Follows a recorded game from its encoded upload to a ranked score. ReadRecording unpacks and
 * filters the script, RunSandboxed runs a program under limits, and a Verifier takes jobs from the
 * store, replays them and records the score it finds. Real games for this are played once by a bot
 * and shared through PlayedGame and WindowGame, which need the program named by PAIRLINK_GAME_BIN.
 * The Queue tests work on the store's jobs alone and pass in their own times, so leases run out
 * without waiting.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "BackendFixture.h"
#include "server/Replay.h"
#include "server/Sandbox.h"
#include "server/Verifier.h"

namespace server {
namespace {

using ::TempFolder;

// Packs a script the way an upload carries it: deflated first, then written as base64url text,
// which ReadRecording undoes in reverse.
std::string Encoded(const std::string& script) { return EncodeBase64Url(Deflate(script)); }

const char* kHeader = "# pairlink session: seed 1 screen 480 800 step 0.0166 clock 0\n";

TEST(Recording, OnlyPlayCommandsAreReplayed) {
  struct Case {
    const char* name;
    std::string script;
    bool taken;
  };
  const Case cases[] = {
      {"touches, keys and frames",
       std::string(kHeader) + "# pairlink saved: {}\nframes 3\n"
                              "press 1 2\nrelease 1 2\nkey Escape\n"
                              "wait 1\ndump\nquit\n",
       true},
      {"no session header", "frames 3\nquit\n", false},
      {"a screenshot", std::string(kHeader) + "frames 1\nshot /tmp/anywhere.png\n", false},
      {"an unknown command", std::string(kHeader) + "exec rm -rf /\n", false},
      {"a control character", std::string(kHeader) + "tap 1 2\x1b[2J\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayScript read = ReadRecording(Encoded(c.script));
    EXPECT_EQ(read.script.has_value(), c.taken) << read.error;
    // A refused script has no text to look at. In the accepted case the dump line must be gone
    // while the key line stays, which shows that lines are filtered one by one.
    if (read.script) {
      EXPECT_EQ(read.script->find("dump"), std::string::npos) << "its output is the score alone";
      EXPECT_NE(read.script->find("key Escape\n"), std::string::npos);
    }
  }
  // Each layer is broken in turn: first the base64 text, then the zlib stream inside valid base64,
  // then the size of what the stream unpacks to.
  EXPECT_FALSE(ReadRecording("not=base64").script);
  EXPECT_FALSE(ReadRecording(EncodeBase64Url("not zlib")).script);
  // The script is over the limit by the length of the header, yet the run of equal characters
  // deflates to very little, so the limit has to hold for the unpacked size.
  std::string bomb = std::string(kHeader) + std::string(kMaxReplayScript, '#');
  EXPECT_EQ(ReadRecording(Encoded(bomb)).error, "not a zlib stream of at most 8 MiB");
}

TEST(Recording, Base64UrlRoundTrips) {
  // Lengths 0 to 3 cover a full group of three bytes and both shorter endings, where base64
  // differs.
  for (const std::string bytes : {"", "a", "ab", "abc", "\xff\x00\x10z"}) {
    EXPECT_EQ(DecodeBase64Url(EncodeBase64Url(bytes)), bytes);
  }
}

TEST(SandboxRun, HasNoNetworkAndStopsAtItsCpuLimit) {
  SandboxLimits limits;
  limits.cpu_seconds = 1;
  limits.wall_seconds = 10;
  SandboxResult net = RunSandboxed("/bin/cat", {"/proc/self/net/dev"}, {}, limits);
  ASSERT_TRUE(net.started);
  // In this listing an interface's name is followed by a colon and the heading lines have none, so
  // counting colons counts interfaces.
  if (net.isolated) {
    // Only the namespace's own loopback, which is down.
    EXPECT_EQ(std::count(net.output.begin(), net.output.end(), ':'), 1) << net.output;
    EXPECT_NE(net.output.find("lo:"), std::string::npos) << net.output;
  } else {
    std::fprintf(stderr, "this kernel makes no network namespace here\n");
  }
  auto start = std::chrono::steady_clock::now();
  // The loop never sleeps, so it uses up its 1 second of CPU long before the 10 seconds on the
  // clock.
  SandboxResult spin = RunSandboxed("/bin/sh", {"-c", "while :; do :; done"}, {}, limits);
  EXPECT_FALSE(spin.timed_out) << "the CPU limit ends it before the clock";
  EXPECT_EQ(spin.exit_code, -1) << "ended by a signal";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Slightly under the limit of 1 second, to leave room for how CPU time is measured.
  EXPECT_GE(spin.cpu_seconds, 0.9);
  limits.wall_seconds = 1;
  // Sleeping uses almost no CPU, so here only the clock can end the program, after 1 second of its
  // 30.
  SandboxResult sleeper = RunSandboxed("/bin/sleep", {"30"}, {}, limits);
  EXPECT_TRUE(sleeper.timed_out);
}

// A game the bot played with the recorder on, once for the suite.
struct BotGame {
  std::string recording;
  // Stays 0 when the game printed no best score, which the tests take as a game that did not run.
  int64_t score = 0;
};

// Reads the environment once and keeps the answer for the process; an empty string means that no
// game was given and makes the Verification tests skip.
const std::string& GameProgram() {
  static const std::string path = [] {
    const char* bin = std::getenv("PAIRLINK_GAME_BIN");
    return std::string(bin ? bin : "");
  }();
  return path;
}

// Runs the game through the shell, with a fixed seed and the bot playing, then takes the score
// from its output and the recording from the file it wrote. Nothing is thrown if the game cannot
// start: the score stays 0 and the recording empty.
BotGame PlayGame(const std::string& args) {
  BotGame played;
  TempFolder folder;
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + GameProgram() + "' " +
                        args + " --autoplay 1 --pace 0 --seed 11 --record '" +
                        folder.File("game.txt") + "' --data-dir '" + folder.File("data") +
                        "' 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (out && fgets(buffer, sizeof buffer, out)) text += buffer;
  // Waits for the game to exit, so that its recording is complete before it is read below.
  if (out) pclose(out);
  std::smatch match;
  if (std::regex_search(text, match, std::regex("best score ([0-9]+)"))) {
    played.score = std::stoll(match[1]);
  }
  std::ifstream in(folder.File("game.txt"), std::ios::binary);
  played.recording.assign(std::istreambuf_iterator<char>(in), {});
  return played;
}

const BotGame& PlayedGame() {
  // Played on the first call and then kept, so the tests on both backends share one game.
  static const BotGame game = PlayGame("--headless");
  return game;
}

// The same in a window (SDL's dummy display), on uneven wall-clock frames.
const BotGame& WindowGame() {
  static const BotGame game = PlayGame("--jitter 0.03");
  return game;
}

class Verification : public server_test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip inside the base class's SetUp returns only from that function, so it has to be asked
    // about here before going on.
    if (IsSkipped()) return;
    if (GameProgram().empty()) GTEST_SKIP() << "PAIRLINK_GAME_BIN is unset";
    ASSERT_GT(PlayedGame().score, 0) << "the bot's game did not run";
    store_ = OpenStore();
    options_.game = GameProgram();
    options_.workers = 2;
    // AddressSanitizer reserves terabytes of address space for its own use, which an ordinary
    // memory limit would refuse.
    if (server_test::kGameUnderAddressSanitizer) options_.limits.memory_bytes = 0;
  }

  // Uploads each recording with its claim, replays the queue and answers each verified score.
  std::vector<int64_t> Verify(const std::vector<std::pair<std::string, int64_t>>& uploads) {
    // The position in the list becomes the device's name, so that the answers can be read back in
    // the same order.
    for (size_t i = 0; i < uploads.size(); ++i) {
      Upload upload;
      upload.score = uploads[i].second;
      upload.replay = uploads[i].first;
      store_->SaveUpload("device-" + std::to_string(i), {}, upload, 10);
    }
    Verifier verifier(*store_, options_);
    verifier.Start();
    // Polls for at most 3000 times 20 ms, a minute of sleeping; jobs still queued after that fail
    // the check below instead of hanging the test.
    for (int i = 0; i < 3000 && store_->QueuedJobs() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    verifier.Stop();
    EXPECT_EQ(store_->QueuedJobs(), 0);
    std::vector<int64_t> verified;
    for (size_t i = 0; i < uploads.size(); ++i) {
      verified.push_back(store_->Find("device-" + std::to_string(i))->verified_score);
    }
    return verified;
  }

  std::unique_ptr<Store> store_;
  VerifierOptions options_;
};

TEST_P(Verification, ARealGameIsRankedWithExactlyItsScoreAndForgeriesAreNot) {
  const BotGame& game = PlayedGame();
  // The same game with its last half of touches cut off: the replay scores less than claimed.
  std::string cut = game.recording.substr(0, game.recording.size() / 2);
  // Drops the line that the cut left incomplete and ends the script properly, so that it is the
  // score that fails and not a broken last line.
  cut = cut.substr(0, cut.rfind('\n') + 1) + "quit\n";
  // A high score written into the saved data the recording starts from counts for nothing.
  std::string saved = std::regex_replace(game.recording, std::regex("# pairlink saved: \\{"),
                                         "# pairlink saved: {\"HighScore0\":999999,");
  // In order: the honest claim, a claim one point too high, the shortened game, the edited saved
  // data and a script with a forbidden command. Only the first may give a score; the others stay
  // at 0.
  std::vector<int64_t> verified = Verify({
      {Encoded(game.recording), game.score},
      {Encoded(game.recording), game.score + 1},
      {Encoded(cut), game.score},
      {Encoded(saved), 999999},
      {Encoded(game.recording + "shot /tmp/x.png\n"), game.score},
  });
  EXPECT_EQ(verified, (std::vector<int64_t>{game.score, 0, 0, 0, 0}));
  std::vector<LeaderEntry> top = store_->Top(10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].best_score, game.score);
  EXPECT_EQ(store_->Find("device-1")->best_score, game.score + 1)
      << "the unverified best is still kept for the device's restore";
}

TEST_P(Verification, AWindowGameOnUnevenFramesIsRankedWithExactlyItsScore) {
  const BotGame& game = WindowGame();
  ASSERT_GT(game.score, 0) << "the window's game did not run";
  ASSERT_NE(game.recording.find("\nstep "), std::string::npos) << "its frames' steps are named";
  // A step line the game refuses fails the replay, whatever it claims.
  const std::string bad = std::regex_replace(game.recording, std::regex("\nstep "), "\nstep -");
  // The replacement turns a line such as "step 0.02" into "step -0.02". The step named in the
  // header stays as it was, since no line break stands before it.
  std::vector<int64_t> verified = Verify({
      {Encoded(game.recording), game.score},
      {Encoded(game.recording), game.score + 1},
      {Encoded(bad), game.score},
  });
  EXPECT_EQ(verified, (std::vector<int64_t>{game.score, 0, 0}));
}

INSTANTIATE_ON_BOTH_BACKENDS(Verification);

TEST(VerifierStop, EndsAReplayUnderWayAndLeavesItsJobForTheNextTake) {
  TempFolder folder;
  std::string stuck = folder.File("stuck-game");
  // Stands in for a game that hangs. With exec the shell becomes the sleep itself, so there is one
  // process to end rather than a shell and its child.
  TempFolder::Write(stuck, "#!/bin/sh\nexec sleep 60\n");
  std::filesystem::permissions(stuck, std::filesystem::perms::owner_all);
  SqliteStore store(folder.File("devices.db"));
  Upload upload;
  upload.score = 5;
  upload.replay = Encoded(std::string(kHeader) + "frames 1\nquit\n");
  store.SaveUpload("a", {}, upload, 1);
  VerifierOptions options;
  options.game = stuck;
  options.workers = 1;
  // Far longer than the test, so the job cannot come free by itself while Stop is being checked.
  options.lease = 1000;
  Verifier verifier(store, options);
  verifier.Start();
  // Gives the worker time to take the job; without it the call below could take the job first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(store.TakeJob(time(nullptr), 1000)) << "the worker holds it";
  auto start = std::chrono::steady_clock::now();
  verifier.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(store.QueuedJobs(), 1) << "no verdict was given";
  // The worker took its lease no later than now, so 1001 seconds ahead is past the end of those
  // 1000 seconds.
  EXPECT_TRUE(store.TakeJob(time(nullptr) + 1001, 1000));
}

class Queue : public server_test::BackendTest {};

TEST_P(Queue, AJobTakenByAReplayThatNeverEndedIsTakenAgainAfterItsLease) {
  std::unique_ptr<Store> store = OpenStore();
  Upload upload;
  upload.score = 50;
  upload.replay = "r1";
  store->SaveUpload("a", {}, upload, 1);
  // Taken at 100 for 10 seconds, the job is held until 110: the call at 105 gets nothing and the
  // one at 111 gets it.
  std::optional<VerifyJob> first = store->TakeJob(100, 10);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->attempts, 1);
  EXPECT_FALSE(store->TakeJob(105, 10)) << "within its lease";
  std::optional<VerifyJob> again = OpenStore()->TakeJob(111, 10);
  ASSERT_TRUE(again) << "another instance takes it once the lease ran out";
  EXPECT_EQ(again->id, first->id);
  EXPECT_EQ(again->attempts, 2);
  store->FinishJob(*again, 50);
  store->FinishJob(*first, 50);  // the first replay ends late: nothing changes twice
  EXPECT_EQ(store->QueuedJobs(), 0);
  EXPECT_EQ(store->Find("a")->verified_score, 50);
}

TEST_P(Queue, ANewRecordingReplacesTheWaitingOneAndLowerScoresQueueNothing) {
  std::unique_ptr<Store> store = OpenStore();
  for (int64_t score : {40, 60}) {
    Upload upload;
    upload.score = score;
    upload.replay = "r" + std::to_string(score);
    store->SaveUpload("a", {}, upload, 1);
  }
  // Both uploads came from one device, so the job for 60 has taken the place of the job for 40.
  EXPECT_EQ(store->QueuedJobs(), 1);
  std::optional<VerifyJob> job = store->TakeJob(10, 10);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->score, 60);
  // Sets the verified score to 60, which is what the upload of 55 is then measured against.
  store->FinishJob(*job, 60);
  Upload lower;
  lower.score = 55;
  lower.replay = "r55";
  store->SaveUpload("a", {}, lower, 2);
  EXPECT_EQ(store->QueuedJobs(), 0) << "not above the verified score";
}

TEST_P(Queue, InstancesTakingAtOnceNeverTakeTheSameJob) {
  std::unique_ptr<Store> setup = OpenStore();
  constexpr int kJobs = 40;
  for (int i = 0; i < kJobs; ++i) {
    Upload upload;
    upload.score = 10 + i;
    upload.replay = "r";
    setup->SaveUpload("d" + std::to_string(i), {}, upload, 1);
  }
  std::mutex mutex;
  std::multiset<int64_t> taken;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      std::unique_ptr<Store> store = OpenStore();
      // Each thread takes jobs until none is left. The time stays at 100 and the leases last 60,
      // so no job comes free again and a second take of one would be a real double.
      while (std::optional<VerifyJob> job = store->TakeJob(100, 60)) {
        std::lock_guard lock(mutex);
        taken.insert(job->id);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The multiset keeps repeated ids, so the first check finds lost or extra takes and the second
  // finds an id taken twice.
  EXPECT_EQ(taken.size(), static_cast<size_t>(kJobs));
  EXPECT_EQ(std::set<int64_t>(taken.begin(), taken.end()).size(), taken.size());
}

INSTANTIATE_ON_BOTH_BACKENDS(Queue);

}  // namespace
}  // namespace server
