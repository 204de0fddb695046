#pragma once
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

// pairlink-server (PAIRLINK_SERVER_BIN) as a child process on a loopback address of its own, so
// tests running at the same time never share one.
class ServerProcess {
 public:
  ~ServerProcess() { Stop(); }

  // Starts the server with `options` after --host, logging into `folder`; it counts as started
  // once `probePath` on `probePort` answers. False when the program is missing or would not start.
  bool Start(const std::string& folder, std::vector<std::string> options, int probePort,
             const std::string& probePath) {
    const char* bin = std::getenv("PAIRLINK_SERVER_BIN");
    if (!bin) return false;
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 20; ++attempt) {
      host_ = "127." + std::to_string(pick() % 250 + 1) + "." + std::to_string(pick() % 250 + 1) +
              "." + std::to_string(pick() % 250 + 2);
      std::vector<std::string> args = {bin, "--host", host_};
      args.insert(args.end(), options.begin(), options.end());
      pid_ = fork();
      if (pid_ == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen((folder + "/server.log").c_str(), "a", stderr);
        freopen((folder + "/server.out").c_str(), "a", stdout);
        execv(argv[0], argv.data());
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        httplib::Client client(host_, probePort);
        client.set_connection_timeout(0, 100000);
        if (client.Get(probePath.c_str())) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // that address was taken
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    return false;
  }

  // SIGTERM is the server's clean stop; SIGKILL skips waiting out a client's keep-alive.
  void Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  const std::string& host() const { return host_; }

 private:
  pid_t pid_ = -1;
  std::string host_;
};
