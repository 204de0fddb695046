/*
 * Gives access to lists of lists, random ints from the engine and a seconds stamp of the local
 * clock. GetTimes reads the time through LocalTime, so a replaced clock applies until Reset.
 */
#include "data/publicMethods.h"

#include "engine/core/StateRegistry.h"

namespace {
std::tm RealLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

bool Inside(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }
}  // namespace

std::function<std::tm()> publicMethods::LocalTime = RealLocalTime;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kPublicMethodsReset(&publicMethods::Reset);

void publicMethods::Reset() { LocalTime = RealLocalTime; }

int publicMethods::Get2AryInt(const std::vector<std::vector<int>>& tmpAry, int rowIndex,
                              int colIndex, bool check, int def) {
  if (check) {
    // The row is tested first, since the column test indexes that row; rows may differ in length.
    if (!Inside(rowIndex, tmpAry.size()) || !Inside(colIndex, tmpAry[rowIndex].size())) return def;
  }
  return tmpAry[rowIndex][colIndex];
}

void publicMethods::Set2AryInt(std::vector<std::vector<int>>& tmpAry, int rowIndex, int colIndex,
                               int Value, bool check) {
  if (check) {
    if (!Inside(rowIndex, tmpAry.size()) || !Inside(colIndex, tmpAry[rowIndex].size())) return;
  }
  tmpAry[rowIndex][colIndex] = Value;
}

int publicMethods::getRandom(int min, int max) { return engine::Random::Range(min, max); }

int publicMethods::GetTimes() {
  // 2 March, 01:00:05 gives 5 + 3600 + 172800 + 7776000 = 7952405; even the end of December,
  // 33868799, fits an int.
  std::tm t = LocalTime();
  // tm_mon counts from 0; the stamp counts months 1 .. 12.
  return t.tm_sec + 60 * t.tm_min + 3600 * t.tm_hour + 86400 * t.tm_mday + 2592000 * (t.tm_mon + 1);
}
