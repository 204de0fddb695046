/*
 * Checks the year-less time stamp, the bounds-checked access to nested lists, and the shuffle and
 * random range helpers. Stamp tests replace the LocalTime hook with lambdas that hold references
 * to test locals, so the hook must not be called after such a test ends; ResetAllState runs before
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "common/CleanState.h"
#include "data/publicMethods.h"

namespace {

class PublicMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

// The month counts from 0 as in std::tm, and a tm_year of 124 means 2024.
std::tm At(int month0, int mday, int hour, int min, int sec) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = month0;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  return t;
}

TEST_F(PublicMethodsTest, GetTimesCountsThirtyDayMonthsFromTheFixedClock) {
  struct Case {
    std::tm when;
    int stamp;
  };
  // Day and month both count from 1 in the stamp, so midnight on January 1st is already 86400 +
  // 2592000 = 2678400, not 0.
  const Case cases[] = {
      {At(0, 1, 0, 0, 0), 86400 + 2592000},
      {At(2, 15, 10, 20, 30), 30 + 60 * 20 + 3600 * 10 + 86400 * 15 + 2592000 * 3},
      {At(11, 31, 23, 59, 59), 59 + 60 * 59 + 3600 * 23 + 86400 * 31 + 2592000 * 12},
  };
  for (const Case& c : cases) {
    publicMethods::LocalTime = [&] { return c.when; };
    EXPECT_EQ(publicMethods::GetTimes(), c.stamp);
  }
}

TEST_F(PublicMethodsTest, GetTimesIgnoresTheYearAndTreatsTheLastOfJanuaryAsFirstOfFebruary) {
  // With 30-day months, 31 * 86400 + 2592000 equals 1 * 86400 + 2 * 2592000, so both dates give
  // 5299200 at 08:00.
  std::tm a = At(0, 31, 8, 0, 0);
  std::tm b = a;
  b.tm_year = 90;
  publicMethods::LocalTime = [&] { return a; };
  int stampA = publicMethods::GetTimes();
  publicMethods::LocalTime = [&] { return b; };
  EXPECT_EQ(publicMethods::GetTimes(), stampA);
  std::tm feb1 = At(1, 1, 8, 0, 0);
  publicMethods::LocalTime = [&] { return feb1; };
  EXPECT_EQ(publicMethods::GetTimes(), stampA);
}

TEST_F(PublicMethodsTest, DefaultClockIsTheRealLocalTime) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int expected = local.tm_sec + 60 * local.tm_min + 3600 * local.tm_hour + 86400 * local.tm_mday +
                 2592000 * (local.tm_mon + 1);
  // A second may tick between the two reads.
  EXPECT_NEAR(publicMethods::GetTimes(), expected, 2);
}

TEST_F(PublicMethodsTest, CheckedPairAccessAnswersTheDefaultOrDoesNothingOutOfRange) {
  std::vector<std::vector<int>> pairs = {{1, 2}, {3, 4}};
  struct Case {
    int row, col;
    int expected;
  };
  const Case cases[] = {{0, 0, 1}, {1, 1, 4}, {-1, 0, -7}, {2, 0, -7}, {0, -1, -7}, {0, 2, -7}};
  // The read comes before the write, so the valid rows still see 1 and 4. Writing 9 then changes
  // just those two cells; the four bad positions must leave the list as it was.
  for (const Case& c : cases) {
    EXPECT_EQ(publicMethods::Get2AryInt(pairs, c.row, c.col, true, -7), c.expected)
        << c.row << "," << c.col;
    publicMethods::Set2AryInt(pairs, c.row, c.col, 9, true);
  }
  EXPECT_EQ(pairs, (std::vector<std::vector<int>>{{9, 2}, {3, 9}}));
  EXPECT_EQ(publicMethods::Get2AryInt(pairs, 1, 0, false, 0), 3);
}

TEST_F(PublicMethodsTest, RandomArrayEmptiesTheSourceAndKeepsEveryItem) {
  engine::Random::Seed(5);
  std::vector<int> source;
  for (int i = 0; i < 30; ++i) source.push_back(i);
  std::vector<int> shuffled = publicMethods::RandomArray(source);
  EXPECT_TRUE(source.empty());
  ASSERT_EQ(shuffled.size(), 30u);
  std::vector<int> sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(sorted[i], i);
  std::vector<int> identity(sorted);
  // The fixed seed makes this repeatable; a fair shuffle of 30 items would come out sorted only
  // once in 30! times.
  EXPECT_NE(shuffled, identity);
}

TEST_F(PublicMethodsTest, GetRandomStaysInsideTheHalfOpenRange) {
  engine::Random::Seed(11);
  bool sawMin = false, sawLast = false;
  // The range holds seven values, -3 to 3, so 2000 draws are ample to meet both ends.
  for (int n = 0; n < 2000; ++n) {
    int v = publicMethods::getRandom(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    sawMin |= v == -3;
    sawLast |= v == 3;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawLast);
}

}  // namespace
