/*
 * Runs the server program as a child process and judges it from outside: by its exit status, its
 * output, its files and its port. A small wrapper starts the program with both output streams
 * going to files, polls for log text or for the end, and kills a child that is still running when
 * the test is over. The tests cover the help text, bad options, a normal run up to SIGTERM, a port
 * in use and a full disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ServerTestSupport.h"

extern char** environ;

namespace {

// The pairlink-server program, started with its standard error in a file.
class Program {
 public:
  Program(const TempFolder& folder, std::vector<std::string> args) : log_(folder.File("log")) {
    const char* bin = std::getenv("PAIRLINK_SERVER_BIN");
    // posix_spawn takes this as a path and does not search PATH, so a bare name means a file in
    // the working directory.
    std::string program = bin ? bin : "pairlink-server";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // argv points into the strings of args, so the program name has to be inserted first: an
    // insertion may move the strings. The list must end with a null pointer.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (log_ + ".out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A pid of 0 marks a failed start. started() reports it, and the destructor then sends no
    // signal, which matters because kill with pid 0 would hit the test's own process group.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    // Once waitpid has collected the child, its pid may belong to another process, so a child that
    // has ended must not be signalled.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // The exit status, or -1 when it has not ended within the time.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // Death by a signal becomes 128 plus its number, for example 137 for SIGKILL, so a crash
        // cannot pass for the statuses 0, 1 or 2 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // Waits until the log holds text; false after the time.
  bool WaitForLog(const std::string& text) {
    // 500 rounds of 10 ms give the program about five seconds.
    for (int i = 0; i < 500; ++i) {
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Signal(int number) { kill(pid_, number); }
  std::string Log() const { return TempFolder::Read(log_); }
  std::string Out() const { return TempFolder::Read(log_ + ".out"); }
  bool started() const { return pid_ > 0; }

 private:
  std::string log_;
  pid_t pid_ = 0;
  bool exited_ = false;
};

TEST(Program, HelpNamesEveryOption) {
  TempFolder folder;
  Program program(folder, {"--help"});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(), 0);
  for (const char* option :
       {"--host", "--port", "--picture-port", "--data-dir", "--config", "--content", "--postgres",
        "--threads", "--write-sample", "--max-connections", "--max-per-client", "--log",
        "--log-max-mb", "/healthz", "7538", "7539", "leaderboard", "SIGTERM", "127.0.0.1"}) {
    EXPECT_NE(program.Out().find(option), std::string::npos) << option;
  }
}

TEST(Program, RefusesBadOptions) {
  // The cases are an unknown option, a missing value, numbers out of range, a value that is no
  // number and an empty one. All must end with status 2, while a failed start further down ends
  // with 1.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--bogus"},
                                             {"--port"},
                                             {"--port", "70000"},
                                             {"--port=x"},
                                             {"--threads", "5000"},
                                             {"--max-connections", "0"},
                                             {"--log", ""}}) {
    TempFolder folder;
    Program program(folder, args);
    EXPECT_EQ(program.Wait(), 2) << args[0];
    EXPECT_NE(program.Log().find("pairlink-server: "), std::string::npos);
  }
}

TEST(Program, ServesLogsEachRequestWithoutPersonalDataAndStopsOnSigterm) {
  TempFolder folder;
  // Port 0 lets the system choose a free port, so tests running side by side do not collide. The
  // log then tells which one it was.
  Program program(folder, {"--host", "127.0.0.1", "--port", "0", "--picture-port", "0",
                           "--data-dir", folder.File("data")});
  ASSERT_TRUE(program.WaitForLog("listening on")) << program.Log();
  std::string log = program.Log();
  // The search begins at the listening message, so an address logged earlier is not taken. The
  // text found is 10 characters long, so the digits start at at + 10, and stoi stops after them.
  size_t at = log.find("127.0.0.1:", log.find("listening on"));
  int port = std::stoi(log.substr(at + 10));
  EXPECT_TRUE(std::filesystem::exists(folder.File("data/config.json")))
      << "a missing configuration is written with the built-in values";

  httplib::Client client("127.0.0.1", port);
  auto res = client.Post("/", server_test::Encode(server_test::GameDataForm("secret-phone-id")),
                         "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  program.Signal(SIGTERM);
  EXPECT_EQ(program.Wait(), 0);
  // The log is read again after the exit, because the earlier copy lacks the request and the stop
  // message.
  log = program.Log();
  EXPECT_NE(log.find("game POST / 200 updatedata activate"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped"), std::string::npos);
  for (const char* hidden : {"secret-phone-id", "player@example.test", "Pixel"}) {
    EXPECT_EQ(log.find(hidden), std::string::npos) << hidden;
  }
  EXPECT_TRUE(std::filesystem::exists(folder.File("data/devices.db")));
}

TEST(Program, APortInUseIsAnErrorNotASharedPort) {
  TempFolder folder;
  httplib::Server holder;
  // The holder keeps the port bound until the test ends, so the program meets it in use.
  int port = holder.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  Program program(folder, {"--port", std::to_string(port), "--picture-port", "0", "--data-dir",
                           folder.File("data")});
  EXPECT_EQ(program.Wait(), 1) << program.Log();
  EXPECT_NE(program.Log().find("cannot listen"), std::string::npos) << program.Log();
}

TEST(Program, AFreshStartOnAFullDiskSaysTheDiskIsFull) {
  TempFolder folder;
  std::string disk = folder.File("disk");
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  }
  {
    std::ofstream fill(disk + "/fill", std::ios::binary);
    std::string block(4096, '\0');
    // The loop offers 256 KiB to a disk of 64 KiB and stops at the first failed write. The block
    // around it closes the file before the program starts.
    for (int i = 0; i < 64 && fill; ++i) fill << block;
  }
  Program program(folder, {"--port", "0", "--picture-port", "0", "--data-dir", disk + "/data"});
  EXPECT_EQ(program.Wait(), 1) << program.Log();
  // The log lies outside the small disk, so it can be written although that disk is full.
  std::string log = program.Log();
  // The unmount comes before the last checks and detaches even a busy mount, so the temporary
  // folder is not left with a disk mounted inside.
  umount2(disk.c_str(), MNT_DETACH);
  EXPECT_NE(log.find("is full (0 KiB free)"), std::string::npos) << log;
  EXPECT_EQ(log.find("not a JSON object"), std::string::npos) << "no half-written configuration";
}

}  // namespace
