/*
 * Runs two benchmarks over one shared sample of 64 dealt boards, so the solver and the greedy face
 * the same work. ShareReporter picks up the rates as runs are reported. Once the benchmarks are
 * done, it prints their ratio, then deals larger batches and counts, untimed, how often each
 * method clears a board. Deals reset the engine's global state and reseed its random generator for
 * each batch.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/BoardSolver.h"
#include "board/LevelData.h"
#include "data/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/StateRegistry.h"

// Deals checked per second by the solver against the plain reference, the first-pair greedy
// (take getLink's pair until the board is empty or dead), on level-9 deals, and the share of
// random deals each shows clearable.
namespace {

// Takes the board by value because clearing overwrites mapData, and callers pass the same boards
// again.
bool GreedyClears(BoardModel board) {
  int tiles = static_cast<int>(
      std::count_if(board.mapData.begin(), board.mapData.end(), [](int v) { return v != -1; }));
  while (tiles > 0) {
    std::optional<LinkPair> pair = board.getLink();
    // With an odd number of tiles the last one has no partner, so the loop ends here and never
    // takes tiles below zero.
    if (!pair) return false;
    for (const CellPair& c : *pair) board.mapData[c[0] + c[1] * board.xLen] = -1;
    tiles -= 2;
  }
  return true;
}

std::vector<BoardModel> Deals(int level, int count, unsigned seed) {
  engine::ResetAllState();
  LevelData::init();
  // Seeding comes after the reset and the level set-up, so random numbers drawn there cannot shift
  // the deals.
  engine::Random::Seed(seed);
  std::vector<BoardModel> boards;
  for (int k = 0; k < count; ++k)
    boards.push_back(BoardSolver::BoardOfLevelMap(LevelData::getLevelOfInfinite(level)->mapData));
  return boards;
}

const std::vector<BoardModel>& Sample() {
  // Dealt once, on the first call. Both benchmarks call this ahead of their timed loop, so dealing
  // is not in the measured time.
  static const std::vector<BoardModel> boards = Deals(9, 64, 2024);
  return boards;
}

void BM_SolveDeal(benchmark::State& state) {
  const std::vector<BoardModel>& boards = Sample();
  BoardSolver solver;
  int solved = 0;
  for (auto _ : state)
    for (const BoardModel& b : boards)
      solved += solver.Solve(b).outcome == BoardSolver::Outcome::Solved;
  benchmark::DoNotOptimize(solved);
  // The library multiplies this counter by the iterations and divides by the time: 10 passes over
  // 64 boards in 2 s give 64 * 10 / 2 = 320 deals/s.
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(boards.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GreedyDeal_plain(benchmark::State& state) {
  const std::vector<BoardModel>& boards = Sample();
  int cleared = 0;
  for (auto _ : state)
    for (const BoardModel& b : boards) cleared += GreedyClears(b);
  benchmark::DoNotOptimize(cleared);
  state.counters["deals/s"] = benchmark::Counter(static_cast<double>(boards.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

// Prints the deals per second of both and their ratio, then the shares over a larger sample.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("deals/s");
      // Keyed by function name alone, so a later run of the same benchmark replaces the earlier
      // rate.
      if (rate != run.counters.end()) rates_[run.run_name.function_name] = rate->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ours = rates_.find("BM_SolveDeal");
    auto ref = rates_.find("BM_GreedyDeal_plain");
    // A benchmark filter can leave one of the two out; there is no ratio then, but the shares
    // below are still counted.
    if (ours != rates_.end() && ref != rates_.end())
      std::printf("\nlevel-9 deals per second: solver %.0f, greedy %.0f (solver at %.2fx greedy)\n",
                  ours->second, ref->second, ours->second / ref->second);
    for (int level : {1, 9}) {
      constexpr int kDeals = 1000;
      std::vector<BoardModel> boards = Deals(level, kDeals, 77);
      std::map<BoardSolver::Outcome, int> outcomes;
      int greedy = 0, maxSteps = 0;
      BoardSolver solver;
      for (const BoardModel& b : boards) {
        BoardSolver::Result r = solver.Solve(b);
        ++outcomes[r.outcome];
        // A deal given up reports one step more than the budget, because Search counts the step
        // that crosses the limit.
        maxSteps = std::max(maxSteps, r.steps);
        greedy += GreedyClears(b);
      }
      // The factor 100.0 makes this a floating-point division: 37 of 1000 gives 3.7, not 3.
      auto share = [&](int n) { return 100.0 * n / kDeals; };
      std::printf(
          "level %d, %d random deals: solver clears %.1f%%, proves %.1f%% unclearable, gives up on "
          "%.1f%% (most steps %d of %d); greedy clears %.1f%%\n",
          level, kDeals, share(outcomes[BoardSolver::Outcome::Solved]),
          share(outcomes[BoardSolver::Outcome::Unsolvable]),
          share(outcomes[BoardSolver::Outcome::GaveUp]), maxSteps, BoardSolver::kDefaultBudget,
          share(greedy));
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

BENCHMARK(BM_SolveDeal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreedyDeal_plain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
