/*
 * Worker threads take queued recordings from the store, replay each in a sandboxed run of the game
 * and report whether the claimed score was reached. Work loops over TakeJob and hands each job to
 * Check, which gets a Verdict from ReplayRecording and ends the job with FinishJob. The mutex
 * guards stopping_ and the counters, while the atomic cancel_ reaches into a replay under way.
 */
#include "server/Verifier.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/Log.h"
#include "server/Replay.h"

namespace server {

namespace {

// A folder of its own for one replay, removed when done.
class Scratch {
 public:
  explicit Scratch(const std::filesystem::path& parent) {
    std::string pattern = (parent / "pairlink-replay-XXXXXX").string();
    // mkdtemp overwrites the X's in pattern with the name it created. On failure path_ stays
    // empty, which ReplayRecording tests for and the destructor skips.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The best score the game printed, from the last line of its output.
std::optional<int64_t> BestScore(const std::string& output) {
  // Trailing newlines are skipped first: in "log\n{"best":7}\n" end is 13, the newline before it
  // is at 3, so start is 4 and the 10 characters of the object are parsed.
  size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return std::nullopt;
  size_t start = output.rfind('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  // With exceptions off, text that is not JSON gives a discarded value, which the is_object test
  // below turns away.
  nlohmann::json line =
      nlohmann::json::parse(output.substr(start, end + 1 - start), nullptr, false);
  if (!line.is_object() || !line.contains("best") || !line["best"].is_number_integer()) {
    return std::nullopt;
  }
  return line["best"].get<int64_t>();
}

}  // namespace

Verdict ReplayRecording(const std::string& encoded, const VerifierOptions& options,
                        const std::atomic<bool>* cancel) {
  ReplayScript read = ReadRecording(encoded);
  if (!read.script) return {std::nullopt, read.error, 0};
  Scratch scratch(options.scratch);
  if (scratch.path().empty()) return {std::nullopt, "no scratch folder", 0};
  std::filesystem::path script = scratch.path() / "replay.txt";
  std::filesystem::path data = scratch.path() / "data";
  std::filesystem::create_directory(data);
  {
    // The stream lives in its own block so that the script is flushed and closed before the game
    // opens it.
    std::ofstream out(script, std::ios::binary);
    out << *read.script;
    if (!out.flush()) return {std::nullopt, "cannot write the script", 0};
  }
  std::string home = scratch.path().string();
  // Both home variables point into the scratch folder, so what the game writes there goes away
  // with it.
  SandboxResult run = RunSandboxed(
      options.game.string(),
      {"--headless", "--verify", "--script", script.string(), "--data-dir", data.string()},
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + home, "XDG_DATA_HOME=" + home,
       "PATH=/usr/bin:/bin"},
      options.limits, cancel);
  Verdict verdict;
  verdict.cpu_seconds = run.cpu_seconds;
  if (!run.started) {
    verdict.why = "the game did not start";
  } else if (run.timed_out) {
    verdict.why = "out of time";
  } else if (run.exit_code != 0) {
    verdict.why = "the replay failed (" + std::to_string(run.exit_code) + ")";
  } else if (!(verdict.score = BestScore(run.output))) {
    verdict.why = "no score in the replay's output";
  }
  return verdict;
}

Verifier::Verifier(Store& store, VerifierOptions options)
    : store_(store), options_(std::move(options)) {}

// Destroying a std::thread that is still joinable ends the program, so the workers are joined
// first. After an earlier Stop the list is empty and this does nothing more.
Verifier::~Verifier() { Stop(); }

void Verifier::Start() {
  stopping_ = false;
  cancel_ = false;
  if (options_.game.empty()) {
    LogLine("verify: no game program to replay recordings with; they wait in the queue");
    return;
  }
  for (int i = 0; i < options_.workers; ++i) workers_.emplace_back([this] { Work(); });
}

void Verifier::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Set before the joins; otherwise each join would wait for a replay to run its full course.
  cancel_ = true;
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void Verifier::Notify() { wake_.notify_one(); }

Verifier::Counts Verifier::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

void Verifier::Work() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    std::optional<VerifyJob> job;
    try {
      // Called without the mutex, so a slow store holds up neither the other workers nor Stop and
      // counts.
      job = store_.TakeJob(static_cast<int64_t>(std::time(nullptr)), options_.lease);
    } catch (const StoreError& e) {
      // job stays empty here, so the worker goes on to the pause below instead of retrying at
      // once.
      LogLine(std::string("verify: cannot take a job: ") + e.what());
    }
    if (job) {
      Check(*job);
      continue;
    }
    // Other instances queue jobs too, so idle workers look again now and then.
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; });
  }
}

void Verifier::Check(const VerifyJob& job) {
  Verdict verdict;
  // attempts includes this take: with max_attempts 3, takes 1 to 3 replay and the fourth is
  // refused without running the game.
  if (job.attempts > options_.max_attempts) {
    verdict.why =
        "its replay never finished in " + std::to_string(options_.max_attempts) + " tries";
  } else {
    verdict = ReplayRecording(job.replay, options_, &cancel_);
  }
  // A replay cut short by Stop is no verdict: the job's lease runs out and it runs again.
  if (cancel_) return;
  // For a claim of 500, a replay reaching 620 verifies and one reaching 499 does not. The store is
  // then given 500, not 620.
  bool verified = verdict.score && *verdict.score >= job.score;
  if (verdict.score && !verified) {
    verdict.why = "the replay reached " + std::to_string(*verdict.score) + ", not the " +
                  std::to_string(job.score) + " claimed";
  }
  try {
    store_.FinishJob(job, verified ? std::optional<int64_t>(job.score) : std::nullopt);
  } catch (const StoreError& e) {
    // The job stays taken; its lease runs out and a replay takes it again.
    LogLine(std::string("verify: cannot finish job ") + std::to_string(job.id) + ": " + e.what());
    return;
  }
  {
    // Counted only once the store has taken the result, so a job that comes back after a failed
    // FinishJob is not counted twice.
    std::lock_guard lock(mutex_);
    (verified ? counts_.verified : counts_.refused) += 1;
    counts_.cpu_seconds += verdict.cpu_seconds;
  }
  char cpu[32];
  std::snprintf(cpu, sizeof cpu, "%.2f", verdict.cpu_seconds);
  LogLine("verify: job " + std::to_string(job.id) + " score " + std::to_string(job.score) +
          (verified ? " verified" : " refused: " + verdict.why) + " cpu " + cpu + "s");
}

std::filesystem::path FindGame(const std::filesystem::path& server_program) {
  std::error_code ec;
  // canonical resolves symbolic links, so a server started through a link still looks beside its
  // real file. If that fails, only the installed paths are tried.
  std::filesystem::path self = std::filesystem::canonical(server_program, ec);
  if (!ec) {
    std::filesystem::path beside = self.parent_path() / "pairlink";
    if (access(beside.c_str(), X_OK) == 0) return beside;
  }
  for (const char* installed : {"/usr/games/pairlink", "/usr/bin/pairlink"}) {
    if (access(installed, X_OK) == 0) return installed;
  }
  return {};
}

}  // namespace server
