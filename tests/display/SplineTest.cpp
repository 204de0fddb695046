/*
 * Checks a spline over evenly spaced keys: how tangents come from neighbouring values, how one
 * parameter from 0 to 1 is split over the sectors, and how slopes are read back. Each key pairs a
 * value with a tangent, which Get2Keys reaches as index 0 and 1. The three-value constructor
 * derives tangents at once, while keys added singly wait for Calculate.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/Spline.h"

namespace {

struct Sample {
  float t, expected;
};

struct SplineCase {
  const char* name;
  float p1, p2, p3;
  std::vector<float> tangents;
  std::vector<Sample> samples;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplineCase.
void PrintTo(const SplineCase& c, std::ostream* os) { *os << c.name; }

class ThreeKeySplineTest : public ::testing::TestWithParam<SplineCase> {};

TEST_P(ThreeKeySplineTest, HasCatmullRomTangentsAndPassesThroughItsKeys) {
  const SplineCase& c = GetParam();
  Spline spline(c.p1, c.p2, c.p3);
  ASSERT_EQ(spline.keys.size(), 3u);
  EXPECT_EQ(spline.getSectors(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(spline.Get2Keys(i, 1), c.tangents[i]) << "key " << i;
  for (const Sample& s : c.samples) EXPECT_NEAR(spline.getPoint(s.t), s.expected, 1e-5) << s.t;
}

// End tangents are the difference to the one neighbour, the middle one is half of last minus
// first: 3, -1, 8 gives -4, 2.5, 9. Arch at 0.25 is halfway through sector 0: 5 from the values
// plus 1.25 from the first tangent. A t of 1.5 stays on the last key.
INSTANTIATE_TEST_SUITE_P(
    Splines, ThreeKeySplineTest,
    ::testing::Values(
        SplineCase{"Straight", 0, 10, 20, {10, 10, 10}, {{0, 0}, {0.25f, 5}, {0.5f, 10}, {1, 20}}},
        SplineCase{"Arch", 0, 10, 0, {10, 0, -10}, {{0, 0}, {0.25f, 6.25f}, {0.5f, 10}, {1, 0}}},
        SplineCase{"PastTheEnd", 3, -1, 8, {-4, 2.5f, 9}, {{1, 8}, {1.5f, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Spline, InitSplineReplacesEveryKey) {
  Spline spline(0, 10, 0);
  spline.addKey(99);
  spline.InitSpline(1, 2, 3);
  ASSERT_EQ(spline.keys.size(), 3u);
  EXPECT_FLOAT_EQ(spline.getPoint(1), 3);
  EXPECT_FLOAT_EQ(spline.Get2Keys(0, 1), 1);
}

TEST(Spline, AddedKeysStartWithTheirValueAsTangent) {
  Spline spline;
  spline.addKey(4);
  EXPECT_EQ(spline.keys[0], Spline::Key(4, 4));
  spline.Set2Keys(0, 1, -2);
  EXPECT_EQ(spline.Get2Keys(0, 1), -2);
  EXPECT_EQ(spline.Get2Keys(0, 0), 4);
}

TEST(Spline, CycledRepeatsTheFirstKeyAndSharesItsTangent) {
  Spline spline;
  for (float k : {0.0f, 10.0f, 4.0f}) spline.addKey(k);
  // Closing the loop appends a copy of the first key, so key 2 sees it as its next neighbour: 0.5
  // * (0 - 10) = -5.
  spline.Calculate(true);
  ASSERT_EQ(spline.keys.size(), 4u);
  EXPECT_EQ(spline.keys[3].first, 0);
  // 0.5 * (k1 - k(n-2)) with n = 4: 0.5 * (10 - 4)
  EXPECT_FLOAT_EQ(spline.keys[0].second, 3);
  EXPECT_FLOAT_EQ(spline.keys[3].second, 3);
  EXPECT_FLOAT_EQ(spline.keys[1].second, 2);
  EXPECT_FLOAT_EQ(spline.keys[2].second, -5);
  EXPECT_NEAR(spline.getPoint(1), 0, 1e-6);
}

TEST(Spline, GradientMatchesTheSlopeOfTheCurve) {
  Spline spline(0, 10, 0);
  const float h = 1e-3f;
  for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) {
    const int sector = static_cast<int>(t * 2);
    const float local = t * 2 - sector;
    const float slope =
        (spline.getFrame(sector, local + h) - spline.getFrame(sector, local - h)) / (2 * h);
    EXPECT_NEAR(spline.getGradient(sector, local), slope, 1e-2) << t;
    // The global form returns the slope per sector, not per unit of t, so no factor 2 appears
    // here.
    EXPECT_FLOAT_EQ(spline.getGlobalGradient(t), spline.getGradient(sector, local)) << t;
  }
  EXPECT_FLOAT_EQ(spline.getGlobalGradient(0), 10);
  EXPECT_FLOAT_EQ(spline.getGlobalGradient(1), -10);
}

TEST(Spline, ExplicitFormsMatchTheSectors) {
  Spline spline(2, 7, -3);
  for (float t : {0.0f, 0.4f, 1.0f}) {
    EXPECT_FLOAT_EQ(
        Spline::SplineInterpolation(2, 7, spline.keys[0].second, spline.keys[1].second, t),
        spline.getFrame(0, t));
    EXPECT_FLOAT_EQ(Spline::GetGradient(2, 7, spline.keys[0].second, spline.keys[1].second, t),
                    spline.getGradient(0, t));
  }
}

}  // namespace
