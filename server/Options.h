#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/HttpLimits.h"

namespace server {

// The command line of pairlink-server.
struct Options {
  std::string host = "127.0.0.1";
  int port = 7538;          // game requests and the leaderboard
  int picture_port = 7539;  // pictures and texts
  std::filesystem::path data_dir = "pairlink-server-data";
  std::filesystem::path config;           // empty: DATA_DIR/config.json
  std::filesystem::path content;          // empty: DATA_DIR/content
  std::string postgres;                   // a libpq connection string; empty: SQLite in DATA_DIR
  int threads = 0;                        // the HTTP engine's threads; 0: one per core
  HttpLimits limits;                      // --max-connections, --max-per-client; the rest fixed
  std::filesystem::path log;              // the log file; empty: standard error
  int log_max_mb = 64;                    // the log file's size before it is rotated
  std::filesystem::path write_sample;     // write a sample configuration and content, then stop
  double new_devices_per_minute = 30;     // per client address; a token bucket of as many
  std::string proxy;                      // a balancer's address, whose X-Real-IP names the client
  std::filesystem::path game;             // the game program that replays recordings
  int verify_workers = 2;                 // replays at once
  int verify_lease = 120;                 // seconds before a replay that never ended is run again
  int verify_cpu = 30;                    // CPU seconds one replay may take
  int verify_memory_mb = 2048;            // address space of one replay; 0 for no limit
  bool feedback = false;                  // print the newest feedback messages and stop
  std::filesystem::path web;              // the browser build served on the game port; empty: none
  std::vector<std::string> cors_origins;  // other pages' origins that may call both ports
  bool help = false;
};

struct OptionsResult {
  std::optional<Options> options;
  std::string error;
};

// Reads "--name value" and "--name=value" options; an unknown option, a missing value or a port
// outside 0..65535 is refused with a reason.
OptionsResult ParseOptions(int argc, const char* const* argv);

// The text of --help.
std::string HelpText();

}  // namespace server
