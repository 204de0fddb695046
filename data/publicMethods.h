#pragma once
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

// General static helpers; never instantiated.
class publicMethods {
 public:
  publicMethods() = delete;

  // Entry colIndex of list rowIndex; with check, def when either index is out of range.
  static int Get2AryInt(const std::vector<std::vector<int>>& tmpAry, int rowIndex, int colIndex,
                        bool check, int def);
  // Writes entry colIndex of list rowIndex; with check, an index out of range does nothing.
  static void Set2AryInt(std::vector<std::vector<int>>& tmpAry, int rowIndex, int colIndex,
                         int Value, bool check);
  // The items of TmpAry in random order; TmpAry is left empty.
  template <typename T>
  static std::vector<T> RandomArray(std::vector<T>& TmpAry);
  // A uniformly random int in [min, max).
  static int getRandom(int min, int max);
  // Seconds stamp of the local clock with 30-day months and no year.
  static int GetTimes();

  // Source of the local time for GetTimes; tests replace it to fix the clock.
  static std::function<std::tm()> LocalTime;
  // Puts LocalTime back to the real clock.
  static void Reset();
};

template <typename T>
std::vector<T> publicMethods::RandomArray(std::vector<T>& TmpAry) {
  std::vector<T> result;
  result.reserve(TmpAry.size());
  while (!TmpAry.empty()) {
    int index = engine::Random::Range(0, static_cast<int>(TmpAry.size()));
    result.push_back(std::move(TmpAry[index]));
    TmpAry.erase(TmpAry.begin() + index);
  }
  return result;
}
