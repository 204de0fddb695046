#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <iostream>

#include "server/Feedback.h"
#include "server/Log.h"
#include "server/Options.h"
#include "server/Sample.h"
#include "server/ServerApp.h"

int main(int argc, char** argv) {
  server::OptionsResult parsed = server::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::cerr << "pairlink-server: " << parsed.error << "\n";
    return 2;
  }
  const server::Options& options = *parsed.options;
  if (options.help) {
    std::cout << server::HelpText();
    return 0;
  }
  if (options.feedback) {
    try {
      server::FeedbackStore store(server::FeedbackFile(options.data_dir));
      server::PrintFeedback(std::cout, store.Newest(server::kFeedbackShown));
    } catch (const std::exception& e) {
      std::cerr << "pairlink-server: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (!options.write_sample.empty()) {
    std::string error;
    if (!server::WriteSample(options.write_sample, error)) {
      std::cerr << "pairlink-server: " << error << "\n";
      return 1;
    }
    std::cout << "pairlink-server: wrote a sample configuration and content to "
              << options.write_sample.string() << "\n";
    return 0;
  }

  // glibc gives each thread that allocates its own arena, up to eight per core, and frees them to
  // the system late: with many threads that alone grew the process by hundreds of megabytes.
  mallopt(M_ARENA_MAX, 2);
  // Every connection is a descriptor: take as many as the system allows.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The signals are taken by sigwait below; every thread started from here on has them blocked.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string error;
  if (!options.log.empty() &&
      !server::SetLogFile(options.log.string(),
                          static_cast<uint64_t>(options.log_max_mb) * 1024 * 1024, error)) {
    std::cerr << "pairlink-server: " << error << "\n";
    return 1;
  }
  std::unique_ptr<server::ServerApp> app = server::ServerApp::Create(options, error);
  if (!app) {
    std::cerr << "pairlink-server: " << error << "\n";
    return 1;
  }
  server::StartLogWriter();
  app->Start();
  server::LogLine("pairlink-server: listening on " + options.host + ":" +
                  std::to_string(app->game_port()) + " (game) and " + options.host + ":" +
                  std::to_string(app->picture_port()) + " (pictures), storage " +
                  (options.postgres.empty() ? "SQLite in " + options.data_dir.string()
                                            : std::string("PostgreSQL")));
  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  server::LogLine(std::string("pairlink-server: ") +
                  (signal_number == SIGTERM ? "SIGTERM" : "SIGINT") + ", stopping");
  app->Stop();
  app.reset();
  server::LogLine("pairlink-server: stopped");
  server::StopLogWriter();
  return 0;
}
