/*
 * Runs real server processes against one PostgreSQL database and kills one of them with SIGKILL,
 * to show that the others carry on from what the database holds. The fixture starts the instances,
 * reads each one's port from its log and can put nginx in front of them. One test sends uploads
 * through nginx during the kill and then looks up every acknowledged score in the database. The
 * other kills an instance in the middle of a replay and waits for a second instance to finish the
 * queued job. Without PostgreSQL or nginx the tests are skipped.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <pqxx/pqxx>
#include <regex>
#include <thread>

#include "ServerTestSupport.h"
#include "server/DeviceKey.h"
#include "server/PostgresStore.h"
#include "server/Replay.h"

extern char** environ;

namespace server {
namespace {

using server_test::Encode;
using server_test::GameDataForm;
using server_test::UploadForm;
using server_test::With;
using namespace std::chrono_literals;

// A program of the test, its standard error in a file, killed with SIGKILL when still running.
// It runs in a process group of its own and the whole group is killed: nginx's workers outlive a
// killed master, and they hold whatever descriptors the test run had open.
class Process {
 public:
  // The argument strings are taken by value because argv only points into them; they must live
  // until posix_spawn returns. The first argument has to be a path, as PATH is not searched. When
  // the spawn fails pid_ stays 0, which makes Kill do nothing, and the caller notices only because
  // no port or answer turns up.
  Process(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 gives the child a group whose number is its own pid, which is what lets Kill address
    // the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    // Only the direct child can be reaped here. Clearing pid_ afterwards matters because the tests
    // call Kill themselves and the destructor calls it again: by then the number could belong to
    // another process.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

// A free port of 127.0.0.1 (free when asked; nothing else on the machine takes it soon).
int FreePort() {
  // Binding to port 0 makes the kernel choose a port, and getsockname tells which. The socket is
  // closed again so that nginx can bind the port; nginx needs the number in its configuration
  // beforehand, while the instances choose their own and log it.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// The game port a server wrote into its log, or 0 after a few seconds.
int ListeningPort(const std::string& log) {
  std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+) \\(game\\)");
  // 500 rounds of 10 ms make about 5 seconds. The log is read afresh each time, since the process
  // may not have created it yet or may still be writing.
  for (int i = 0; i < 500; ++i) {
    std::smatch match;
    std::string text = TempFolder::Read(log);
    if (std::regex_search(text, match, listening)) return std::stoi(match[1]);
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

bool Answers(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  auto res = client.Get("/healthz");
  return res && res->status == 200;
}

// Instances of pairlink-server on one PostgreSQL database, and nginx in front of them.
class ScaleOut : public testing::Test {
 protected:
  void SetUp() override {
    if (server_test::PostgresServer().empty()) GTEST_SKIP() << "no PostgreSQL server";
    if (access("/usr/sbin/nginx", X_OK) != 0) GTEST_SKIP() << "no nginx (nginx-light)";
    const char* bin = std::getenv("PAIRLINK_SERVER_BIN");
    ASSERT_TRUE(bin);
    server_bin_ = bin;
    std::string error;
    ASSERT_TRUE(WriteSample(folder_.path(), error)) << error;
    database_ = std::make_unique<server_test::PostgresDatabase>();
  }

  // Starts an instance; its game port, or 0.
  int StartInstance(std::vector<std::string> extra) {
    // Killed instances stay in the vector, so the numbers are not reused: instance n keeps its own
    // log and data folder, while database, configuration and content are shared by all.
    size_t n = instances_.size();
    std::string log = folder_.File("instance-" + std::to_string(n) + ".log");
    std::vector<std::string> args = {server_bin_,
                                     "--port=0",
                                     "--picture-port=0",
                                     "--postgres=" + database_->conninfo(),
                                     "--proxy=127.0.0.1",
                                     "--data-dir=" + folder_.File("data-" + std::to_string(n)),
                                     "--config=" + folder_.File("config.json"),
                                     "--content=" + folder_.File("content"),
                                     "--threads=2",
                                     "--new-devices-per-minute=1000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    instances_.push_back(std::make_unique<Process>(args, log));
    return ListeningPort(log);
  }

  // nginx from server/deploy/nginx.conf in front of the ports; its port.
  int StartNginx(const std::vector<int>& ports) {
    const char* source = std::getenv("PAIRLINK_SOURCE_DIR");
    std::string conf =
        TempFolder::Read(std::string(source ? source : ".") + "/server/deploy/nginx.conf");
    std::string upstreams;
    for (int port : ports) {
      // After one failed attempt nginx leaves an instance out for 5 seconds, so a killed one does
      // not keep costing the players' requests a try.
      upstreams += "server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
    }
    int port = FreePort();
    std::string prefix = folder_.File("nginx");
    std::filesystem::create_directories(prefix);
    conf = std::regex_replace(conf, std::regex("@PREFIX@"), prefix);
    conf = std::regex_replace(conf, std::regex("@LISTEN@"), "127.0.0.1:" + std::to_string(port));
    conf = std::regex_replace(conf, std::regex("@UPSTREAMS@"), upstreams);
    conf = std::regex_replace(conf, std::regex("worker_processes auto"), "worker_processes 2");
    TempFolder::Write(prefix + "/nginx.conf", conf);
    // With "daemon off" the master stays the spawned process. As a daemon it would fork away into
    // a session of its own, and Kill would no longer reach it.
    nginx_ = std::make_unique<Process>(
        std::vector<std::string>{"/usr/sbin/nginx", "-p", prefix, "-c", prefix + "/nginx.conf",
                                 "-g", "daemon off;"},
        folder_.File("nginx.log"));
    // Waits for an answer through nginx, not just for an open port. The port is returned even when
    // none came, so the caller has to check Answers itself.
    for (int i = 0; i < 300 && !Answers(port); ++i) std::this_thread::sleep_for(10ms);
    return port;
  }

  // The order of these members matters, as they are destroyed from the last to the first: nginx
  // and the instances are killed before their database is dropped and the folder with their logs
  // and data is removed.
  std::string server_bin_;
  TempFolder folder_;
  std::unique_ptr<server_test::PostgresDatabase> database_;
  std::vector<std::unique_ptr<Process>> instances_;
  std::unique_ptr<Process> nginx_;
};

TEST_F(ScaleOut, KillingAnInstanceUnderLoadLosesNoAcknowledgedUpload) {
  std::vector<int> ports;
  for (int i = 0; i < 3; ++i) {
    ports.push_back(StartInstance({"--verify-workers=0"}));
    ASSERT_GT(ports.back(), 0) << TempFolder::Read(folder_.File("instance-0.log"));
  }
  int front = StartNginx(ports);
  ASSERT_TRUE(Answers(front)) << TempFolder::Read(folder_.File("nginx/error.log"))
                              << TempFolder::Read(folder_.File("nginx.log"));

  struct Acked {
    std::string id;
    int score;
  };
  // Guards acked alone; the two atomics are shared without it.
  std::mutex mutex;
  std::vector<Acked> acked;
  std::atomic<int> refused{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> players;
  for (int t = 0; t < 8; ++t) {
    players.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", front);
      client.set_read_timeout(20);
      for (int n = 0; !stop; ++n) {
        // Thread and round together make each id new, so every round activates a fresh device and
        // no two threads write to the same one.
        std::string id = "player-" + std::to_string(t) + "-" + std::to_string(n);
        auto post = [&](const server_test::Fields& form) -> nlohmann::json {
          auto res = client.Post("/", Encode(form), "application/x-www-form-urlencoded");
          if (!res || res->status != 200) return nlohmann::json();
          // Parsing without exceptions gives a discarded value for a body that is not JSON. Like
          // the null returned for a failed request, it is not an object, so the callers' is_object
          // test catches both.
          return nlohmann::json::parse(res->body, nullptr, false);
        };
        nlohmann::json activated = post(GameDataForm(id));
        if (!activated.is_object() || !activated["DeviceKey"].is_string()) {
          ++refused;
          continue;
        }
        std::string key = activated["DeviceKey"];
        // The scores rise within a device (100, 200, 300), so each accepted upload should lift the
        // best score and none can hide behind an earlier, higher one.
        for (int score = 100; score <= 300; score += 100) {
          nlohmann::json reply = post(With(UploadForm(id, score, 1), "deviceKey", key.c_str()));
          if (reply.is_object() && reply["state"] == "success") {
            std::lock_guard lock(mutex);
            acked.push_back({id, score});
          } else {
            ++refused;
          }
        }
      }
    });
  }
  std::this_thread::sleep_for(1500ms);
  // The load runs for 1.5 seconds before the kill and 2 seconds after it, so uploads fall before,
  // during and after the loss.
  instances_[0]->Kill();
  std::this_thread::sleep_for(2000ms);
  stop = true;
  // Once all threads are joined, acked can be read below without the lock.
  for (std::thread& player : players) player.join();

  // Reads the database directly rather than asking a surviving instance, so the check rests on
  // what was really stored.
  PostgresStore store(database_->conninfo(), 2);
  size_t lost = 0;
  for (const Acked& upload : acked) {
    std::optional<DeviceRecord> record = store.Find(upload.id);
    // A higher best is fine: with 100 and 300 acknowledged and 300 stored, both entries pass. Only
    // a missing record or a lower score means that an acknowledged upload is gone.
    if (!record || record->best_score < upload.score) ++lost;
  }
  std::fprintf(stderr, "%zu uploads acknowledged, %d requests not, through a kill -9\n",
               acked.size(), refused.load());
  // Guards against an empty success: with hardly any uploads acknowledged, finding none lost would
  // prove nothing.
  EXPECT_GT(acked.size(), 300u);
  EXPECT_EQ(lost, 0u);
  EXPECT_LE(refused, 2) << "nginx sends what the killed instance held to the others";
}

TEST_F(ScaleOut, AReplayTakenByAKilledInstanceIsTakenAgainByAnother) {
  // The first instance's "game" never finishes a replay.
  std::string stuck = folder_.File("stuck-game");
  // The sleep outlasts both the lease of 2 seconds and the wait for the job to be taken, so the
  // first instance cannot finish the replay before it is killed.
  TempFolder::Write(stuck, "#!/bin/sh\nexec sleep 60\n");
  std::filesystem::permissions(stuck, std::filesystem::perms::owner_all);
  int first = StartInstance({"--verify-workers=1", "--verify-lease=2", "--game=" + stuck});
  ASSERT_GT(first, 0);
  std::string script = std::string("# pairlink session: seed 1 screen 480 800 step 0.1 clock 0\n") +
                       "frames 2\nquit\n";
  httplib::Client client("127.0.0.1", first);
  std::string key = nlohmann::json::parse(
      client.Post("/", Encode(GameDataForm("dev")), "application/x-www-form-urlencoded")
          ->body)["DeviceKey"];
  // A recording that replays to 0 against a claim of 1: only a replay that ran refuses it.
  auto upload = With(With(UploadForm("dev", 1, 0), "deviceKey", key.c_str()), "replay",
                     EncodeBase64Url(Deflate(script)).c_str());
  ASSERT_EQ(client.Post("/", Encode(upload), "application/x-www-form-urlencoded")->status, 200);
  pqxx::connection db(database_->conninfo());
  auto attempts = [&] {
    // A new nontransaction for each call sees what the server has committed since the last one,
    // and it ends with the call, as a connection allows only one at a time. The result is -1 while
    // no job is queued.
    pqxx::nontransaction work(db);
    pqxx::result rows = work.exec("SELECT attempts FROM verify_jobs");
    return rows.empty() ? int64_t(-1) : rows[0][0].as<int64_t>();
  };
  // The kill must come after the job was taken. Any earlier, the second instance would find an
  // untouched job and the takeover would not be tested.
  for (int i = 0; i < 300 && attempts() != 1; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(attempts(), 1) << "the first instance took the job";
  instances_[0]->Kill();
  const char* game = std::getenv("PAIRLINK_GAME_BIN");
  // The first half has run by now; only the takeover needs the real game.
  if (!game) GTEST_SKIP() << "PAIRLINK_GAME_BIN is unset";
  ASSERT_GT(StartInstance({"--verify-workers=1", "--verify-lease=2", std::string("--game=") + game,
                           server_test::kGameUnderAddressSanitizer ? "--verify-memory-mb=0"
                                                                   : "--verify-memory-mb=2048"}),
            0);
  PostgresStore store(database_->conninfo(), 1);
  // Allows about 10 seconds, which has to cover the rest of the dead instance's lease as well as
  // the replay itself.
  for (int i = 0; i < 1000 && store.QueuedJobs() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(store.QueuedJobs(), 0) << TempFolder::Read(folder_.File("instance-1.log"));
  std::string log;
  // The log is polled separately, because the job may leave the queue before its line can be read
  // from the file.
  for (int i = 0; i < 300 && log.find("verify: job") == std::string::npos; ++i) {
    std::this_thread::sleep_for(10ms);
    log = TempFolder::Read(folder_.File("instance-1.log"));
  }
  // The refusal names the score the replay reached, so it shows that the second instance really
  // played the recording and did not merely drop the job.
  EXPECT_NE(log.find("verify: job 1 score 1 refused: the replay reached 0"), std::string::npos)
      << log;
}

}  // namespace
}  // namespace server
