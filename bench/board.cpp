/*
 * Times the board's link search against a plain reference search on the same boards, and counts
 * the heap allocations each makes. The boards are built once from fixed seeds in three kinds:
 * fresh, partly played and stuck. Before each timing, both searches are checked for equal answers
 * on that kind. Each benchmark stores its calls per iteration as a counter, which the reporter
 * needs to turn iteration times into times per call and a closing table of ratios.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "board/BoardModel.h"
#include "board/LevelData.h"
#include "data/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/StateRegistry.h"
#include "tests/board/PlainLinkSearch.h"

// Every heap allocation of the program is counted, so a benchmark can show that the search makes
// none.
namespace {
// Only the difference between two readings is used, so what start-up and the benchmark library
// allocate outside a timed loop doesn't matter.
std::atomic<long> gAllocations{0};
}

// The deletes free what the counting new took from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // asks for one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Query {
  CellPair a, b;
};

// The queries point into the boards vector, so boards must not be added, removed or moved once the
// queries are made.
struct Sample {
  std::vector<BoardModel> boards;
  // The like pairs getLink tries on those boards: cells that pass the neighbour filter.
  std::vector<std::pair<const BoardModel*, Query>> queries;
};

BoardModel FreshBoard() {
  BoardModel board;
  std::shared_ptr<Level> level = LevelData::getLevelOfInfinite(9);
  // The level is packed row by row, while the board's rows are xLen long and its tiles start at
  // column 1, row 1. So k = 0 lands at 1 + xLen, and k = xNum starts the next row at 1 + 2 * xLen.
  for (int k = 0; k < board.xNum * board.yNum; ++k)
    board.mapData[(k % board.xNum + 1) + (k / board.xNum + 1) * board.xLen] = level->mapData[k];
  return board;
}

int TileCount(const BoardModel& board) {
  int n = 0;
  for (int v : board.mapData) n += v != -1;
  return n;
}

// Tests each unordered pair of the same type once, as s starts after r. Writing r + 1 < size()
// instead of r < size() - 1 keeps an empty list from wrapping the unsigned size.
std::vector<LinkPair> LinkablePairs(const BoardModel& board) {
  std::vector<LinkPair> pairs;
  for (int t = 0; t < GameConfig::typeNum; ++t) {
    std::optional<std::vector<CellPair>> cells = board.getTypeMap(t);
    if (!cells) continue;
    for (size_t r = 0; r + 1 < cells->size(); ++r)
      for (size_t s = r + 1; s < cells->size(); ++s)
        if (board.isLinkable((*cells)[r][0], (*cells)[r][1], (*cells)[s][0], (*cells)[s][1]))
          pairs.push_back({(*cells)[r], (*cells)[s]});
  }
  return pairs;
}

// Plays random links from a fresh board until it holds `stopAt` tiles or no link is left.
BoardModel Play(std::mt19937& rng, int stopAt) {
  BoardModel board = FreshBoard();
  while (TileCount(board) > stopAt) {
    std::vector<LinkPair> pairs = LinkablePairs(board);
    // A board without links ends the game early, so the result may hold more than stopAt tiles;
    // callers check the count themselves.
    if (pairs.empty()) break;
    LinkPair p = pairs[rng() % pairs.size()];
    board.mapData[p[0][0] + p[0][1] * board.xLen] = -1;
    board.mapData[p[1][0] + p[1][1] * board.xLen] = -1;
  }
  return board;
}

void AddQueries(Sample& sample) {
  for (const BoardModel& board : sample.boards)
    for (int t = 0; t < GameConfig::typeNum; ++t) {
      std::optional<std::vector<CellPair>> cells = board.getTypeMap(t);
      if (!cells) continue;
      for (size_t r = 0; r + 1 < cells->size(); ++r)
        for (size_t s = r + 1; s < cells->size(); ++s)
          sample.queries.push_back({&board, {(*cells)[r], (*cells)[s]}});
    }
}

constexpr int kBoardsPerKind = 32;

// Built at the first call and shared by all benchmarks, so every search sees the same boards. The
// level data is set up before the first FreshBoard, and one generator runs through all the games
// so that they differ from each other.
std::map<std::string, Sample>& Samples() {
  static std::map<std::string, Sample> samples = [] {
    engine::ResetAllState();
    LevelData::init();
    engine::Random::Seed(2024);
    std::mt19937 rng(7);
    std::map<std::string, Sample> s;
    while (s["fresh"].boards.size() < kBoardsPerKind) s["fresh"].boards.push_back(FreshBoard());
    // A game that got stuck above 40 tiles, or reached 40 with no link left, is thrown away and
    // another is played.
    while (s["mid"].boards.size() < kBoardsPerKind) {
      BoardModel board = Play(rng, 40);
      if (TileCount(board) == 40 && board.getLink()) s["mid"].boards.push_back(board);
    }
    // With a target of 0, a game ends only when the board is cleared or stuck. Keeping those with
    // 40 tiles or more gives searches that must fail over many pairs.
    while (s["dead"].boards.size() < kBoardsPerKind) {
      BoardModel board = Play(rng, 0);
      if (TileCount(board) >= 40 && !board.getLink()) s["dead"].boards.push_back(board);
    }
    // Comes last because the queries keep the addresses of the boards; a later push_back could
    // move them.
    for (auto& [kind, sample] : s) AddQueries(sample);
    return s;
  }();
  return samples;
}

// Both searches must give the same answers before their times mean anything.
bool SameAnswers(const Sample& sample) {
  for (const BoardModel& board : sample.boards)
    if (board.getLink() != plain::getLink(board)) return false;
  for (const auto& [board, q] : sample.queries) {
    std::optional<LinkPath> ours = board->isLinkable(q.a[0], q.a[1], q.b[0], q.b[1]);
    std::optional<plain::Path> ref = plain::isLinkable(*board, q.a[0], q.a[1], q.b[0], q.b[1]);
    if (ours.has_value() != ref.has_value()) return false;
    // Compares the paths cell by cell, so a different route between the same two tiles also counts
    // as a disagreement.
    if (ours && std::vector<CellPair>(ours->begin(), ours->end()) != *ref) return false;
  }
  return true;
}

// Runs ahead of the first allocation reading, so building the samples and checking the answers
// stay out of the count. After SkipWithError the timed loop does not run.
void Setup(benchmark::State& state, const std::string& kind) {
  const Sample& sample = Samples().at(kind);
  if (!SameAnswers(sample)) state.SkipWithError("the two searches disagree");
  double tiles = 0;
  for (const BoardModel& board : sample.boards) tiles += TileCount(board);
  state.counters["tiles"] = tiles / static_cast<double>(sample.boards.size());
}

// One iteration goes through a whole sample, so the allocations are divided by iterations times
// calls: 1000 iterations over 32 boards make 32000 calls.
void Finish(benchmark::State& state, long allocations, size_t callsPerIteration) {
  double calls = static_cast<double>(state.iterations()) * static_cast<double>(callsPerIteration);
  state.counters["allocs/call"] = static_cast<double>(allocations) / calls;
  state.counters["calls"] = static_cast<double>(callsPerIteration);
}

void BM_isLinkable(benchmark::State& state, const std::string& kind) {
  Setup(state, kind);
  const Sample& sample = Samples().at(kind);
  long before = gAllocations.load();
  for (auto _ : state)
    for (const auto& [board, q] : sample.queries)
      benchmark::DoNotOptimize(board->isLinkable(q.a[0], q.a[1], q.b[0], q.b[1]));
  Finish(state, gAllocations.load() - before, sample.queries.size());
}

void BM_isLinkable_plain(benchmark::State& state, const std::string& kind) {
  Setup(state, kind);
  const Sample& sample = Samples().at(kind);
  long before = gAllocations.load();
  for (auto _ : state)
    for (const auto& [board, q] : sample.queries)
      benchmark::DoNotOptimize(plain::isLinkable(*board, q.a[0], q.a[1], q.b[0], q.b[1]));
  Finish(state, gAllocations.load() - before, sample.queries.size());
}

void BM_getLink(benchmark::State& state, const std::string& kind) {
  Setup(state, kind);
  const Sample& sample = Samples().at(kind);
  long before = gAllocations.load();
  for (auto _ : state)
    for (const BoardModel& board : sample.boards) benchmark::DoNotOptimize(board.getLink());
  Finish(state, gAllocations.load() - before, sample.boards.size());
}

void BM_getLink_plain(benchmark::State& state, const std::string& kind) {
  Setup(state, kind);
  const Sample& sample = Samples().at(kind);
  long before = gAllocations.load();
  for (auto _ : state)
    for (const BoardModel& board : sample.boards) benchmark::DoNotOptimize(plain::getLink(board));
  Finish(state, gAllocations.load() - before, sample.boards.size());
}

// Collects the median (or, without repetitions, the only) time per call of every run and prints
// ours against the plain reference once all have run. Times are in the benchmark's time unit (ns).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions, only the median aggregate is taken and the separate repetitions are
      // passed over; without them, the single run stands in for it.
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      auto calls = run.counters.find("calls");
      if ((median || single) && calls != run.counters.end())
        perCall_[run.run_name.function_name] = run.GetAdjustedRealTime() / calls->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nper call        %-6s %12s %12s %8s\n", "board", "ours ns", "plain ns", "ratio");
    for (const char* op : {"isLinkable", "getLink"})
      for (const char* kind : {"fresh", "mid", "dead"}) {
        auto ours = perCall_.find(std::string("BM_") + op + "/" + kind);
        auto ref = perCall_.find(std::string("BM_") + op + "_plain/" + kind);
        // A row needs both sides, so a filter that leaves out either benchmark drops the row.
        if (ours == perCall_.end() || ref == perCall_.end()) continue;
        // The ratio is plain over ours, so above 1 means ours is faster: 50 ns against 200 ns
        // prints 4.0x.
        std::printf("%-15s %-6s %12.1f %12.1f %7.1fx\n", op, kind, ours->second, ref->second,
                    ref->second / ours->second);
      }
  }

 private:
  std::map<std::string, double> perCall_;
};

}  // namespace

// The second argument becomes the part of the name after the slash, as in BM_isLinkable/fresh,
// which Finalize looks up; the string picks the sample. A new kind has to be added to Samples and
// to Finalize's list as well.
BENCHMARK_CAPTURE(BM_isLinkable, fresh, std::string("fresh"));
BENCHMARK_CAPTURE(BM_isLinkable_plain, fresh, std::string("fresh"));
BENCHMARK_CAPTURE(BM_isLinkable, mid, std::string("mid"));
BENCHMARK_CAPTURE(BM_isLinkable_plain, mid, std::string("mid"));
BENCHMARK_CAPTURE(BM_isLinkable, dead, std::string("dead"));
BENCHMARK_CAPTURE(BM_isLinkable_plain, dead, std::string("dead"));
BENCHMARK_CAPTURE(BM_getLink, fresh, std::string("fresh"));
BENCHMARK_CAPTURE(BM_getLink_plain, fresh, std::string("fresh"));
BENCHMARK_CAPTURE(BM_getLink, mid, std::string("mid"));
BENCHMARK_CAPTURE(BM_getLink_plain, mid, std::string("mid"));
BENCHMARK_CAPTURE(BM_getLink, dead, std::string("dead"));
BENCHMARK_CAPTURE(BM_getLink_plain, dead, std::string("dead"));

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
