/*
 * Checks the easing curves of BaseEase numerically, each curve being a plain function of start,
 * end and t. One parameterized suite runs on whole families and derives the out and in-out curves
 * from the in curve, so it needs no stored values. A second suite compares single points with
 * fixed numbers, which also anchors the in curves the first suite takes as given. Separate tests
 * cover what fits neither shape: the back overshoot, the decaying punch and the angle
 * interpolation of clerp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "display/BaseEase.h"

namespace {

using Curve = float (*)(float, float, float);

// The three curves must belong to the same family, because the tests derive out and inOut from in.
// The name becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
struct Family {
  std::string name;
  Curve in, out, inOut;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Family; without it a failing parameter is printed as raw bytes.
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

// The families whose out curve mirrors the in curve and whose in-out curve is the in curve on
// the first half and the out curve on the second (back uses another overshoot for in-out).
const std::vector<Family>& MirroredFamilies() {
  // Built on the first call, so the list exists whenever the suite instantiation asks for it.
  static const std::vector<Family> families = {
      {"Quad", BaseEase::easeInQuad, BaseEase::easeOutQuad, BaseEase::easeInOutQuad},
      {"Cubic", BaseEase::easeInCubic, BaseEase::easeOutCubic, BaseEase::easeInOutCubic},
      {"Quart", BaseEase::easeInQuart, BaseEase::easeOutQuart, BaseEase::easeInOutQuart},
      {"Quint", BaseEase::easeInQuint, BaseEase::easeOutQuint, BaseEase::easeInOutQuint},
      {"Sine", BaseEase::easeInSine, BaseEase::easeOutSine, BaseEase::easeInOutSine},
      {"Expo", BaseEase::easeInExpo, BaseEase::easeOutExpo, BaseEase::easeInOutExpo},
      {"Circ", BaseEase::easeInCirc, BaseEase::easeOutCirc, BaseEase::easeInOutCirc},
      {"Bounce", BaseEase::easeInBounce, BaseEase::easeOutBounce, BaseEase::easeInOutBounce},
      {"Elastic", BaseEase::easeInElastic, BaseEase::easeOutElastic, BaseEase::easeInOutElastic},
  };
  return families;
}

// Both ends, the joint at 0.5 and a close point on either side of it are included, since that is
// where a piecewise curve is most likely to go wrong.
const std::vector<float> kSamples = {0.0f,  0.05f, 0.13f, 0.25f, 0.31f, 0.45f, 0.5f,
                                     0.55f, 0.62f, 0.75f, 0.87f, 0.95f, 1.0f};

class MirroredFamilyTest : public ::testing::TestWithParam<Family> {};

TEST_P(MirroredFamilyTest, OutMirrorsInAndInOutJoinsTheirHalves) {
  const Family& f = GetParam();
  for (float t : kSamples) {
    EXPECT_NEAR(f.out(0, 1, t), 1 - f.in(0, 1, 1 - t), 2e-6) << "out at " << t;
    // For Quad, t = 0.25 gives in(0.5) / 2 = 0.125 and t = 0.75 gives 0.5 + out(0.5) / 2 = 0.875.
    // The joint t = 0.5 itself is taken from the out half.
    const float joined = t < 0.5f ? f.in(0, 1, 2 * t) / 2 : 0.5f + f.out(0, 1, 2 * t - 1) / 2;
    EXPECT_NEAR(f.inOut(0, 1, t), joined, 2e-6) << "in-out at " << t;
  }
}

TEST_P(MirroredFamilyTest, ScalesWithTheDistanceFromStartToEnd) {
  const Family& f = GetParam();
  // Going from 2 to -6 is a distance of -8, so easeInQuad at 0.5 gives 2 - 8 * 0.25 = 0. This
  // covers a start other than zero and a falling range. The tolerance is ten times wider than
  // above because the rounding error is scaled by the distance too.
  for (Curve c : {f.in, f.out, f.inOut})
    for (float t : kSamples) EXPECT_NEAR(c(2, -6, t), 2 - 8 * c(0, 1, t), 2e-5) << t;
}

INSTANTIATE_TEST_SUITE_P(Curves, MirroredFamilyTest, ::testing::ValuesIn(MirroredFamilies()),
                         [](const auto& info) { return info.param.name; });

// Filled by position in the table below, so a change in the order of the fields changes the
// meaning of each row.
struct Point {
  const char* name;
  Curve curve;
  float start, end, t, expected;
};
void PrintTo(const Point& p, std::ostream* os) { *os << p.name; }

class CurveValueTest : public ::testing::TestWithParam<Point> {};

// Examples of the arithmetic behind the rows: InSine at 0.5 is 1 - cos(45°) = 0.29289, InCirc is 1
// - sqrt(0.75) = 0.13397, and InBounceMiddle is 1 - 0.765625 = 0.234375, the mirror of
// OutBounceMiddle.
TEST_P(CurveValueTest, HasTheValueOfItsFormula) {
  const Point& p = GetParam();
  EXPECT_NEAR(p.curve(p.start, p.end, p.t), p.expected, 1e-5);
}

// Values worked out by hand from the curve definitions.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveValueTest,
    ::testing::Values(
        Point{"LinearMiddle", BaseEase::linear, 10, 20, 0.25f, 12.5f},
        Point{"LinearClampsAbove", BaseEase::linear, 0, 10, 1.5f, 10},
        Point{"LinearClampsBelow", BaseEase::linear, 0, 10, -1, 0},
        Point{"SpringStart", BaseEase::spring, 0, 1, 0, 0},
        Point{"SpringMiddleOvershoots", BaseEase::spring, 0, 1, 0.5f, 1.0510158f},
        Point{"SpringClampsAbove", BaseEase::spring, 0, 1, 2, 1},
        Point{"QuadDoesNotClamp", BaseEase::easeInQuad, 0, 1, 2, 4},
        Point{"InQuad", BaseEase::easeInQuad, 0, 1, 0.5f, 0.25f},
        Point{"InCubic", BaseEase::easeInCubic, 0, 1, 0.5f, 0.125f},
        Point{"InQuart", BaseEase::easeInQuart, 0, 1, 0.5f, 0.0625f},
        Point{"InQuint", BaseEase::easeInQuint, 0, 1, 0.5f, 0.03125f},
        Point{"InSine", BaseEase::easeInSine, 0, 1, 0.5f, 0.29289322f},
        Point{"InExpoNeverQuiteStarts", BaseEase::easeInExpo, 0, 1, 0, 0.0009765625f},
        Point{"InExpo", BaseEase::easeInExpo, 0, 1, 0.5f, 0.03125f},
        Point{"OutExpo", BaseEase::easeOutExpo, 0, 1, 1, 0.99902344f},
        Point{"InCirc", BaseEase::easeInCirc, 0, 1, 0.5f, 0.13397460f},
        Point{"OutBounceStart", BaseEase::easeOutBounce, 0, 1, 0, 0},
        Point{"OutBounceMiddle", BaseEase::easeOutBounce, 0, 1, 0.5f, 0.765625f},
        Point{"OutBounceEnd", BaseEase::easeOutBounce, 0, 1, 1, 1},
        Point{"InBounceMiddle", BaseEase::easeInBounce, 0, 1, 0.5f, 0.234375f},
        Point{"InBack", BaseEase::easeInBack, 0, 1, 0.5f, -0.0876975f},
        Point{"OutBackEnd", BaseEase::easeOutBack, 0, 1, 1, 1},
        Point{"InOutBackFirstQuarter", BaseEase::easeInOutBack, 0, 1, 0.25f, -0.0996818f},
        Point{"InOutBackEnd", BaseEase::easeInOutBack, 0, 1, 1, 1},
        Point{"InElasticEndsExactly", BaseEase::easeInElastic, 3, 7, 1, 7},
        Point{"InElasticMiddle", BaseEase::easeInElastic, 0, 1, 0.5f, -0.015625f},
        Point{"OutElasticStartsExactly", BaseEase::easeOutElastic, 3, 7, 0, 3},
        Point{"OutElasticQuarter", BaseEase::easeOutElastic, 0, 1, 0.25f, 0.91161165f},
        Point{"InOutElasticEnds", BaseEase::easeInOutElastic, 3, 7, 1, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Scans 101 evenly spaced points for the extremes, as the exact place of the peak does not matter.
// The limits are loose: the table above already has easeInBack at -0.0877 for t = 0.5, and the
// mirror rule puts easeOutBack at 1.0877 there.
TEST(BackCurves, OvershootOnTheWay) {
  float outMax = 0, inMin = 0;
  for (int i = 0; i <= 100; ++i) {
    outMax = std::max(outMax, BaseEase::easeOutBack(0, 1, i / 100.0f));
    inMin = std::min(inMin, BaseEase::easeInBack(0, 1, i / 100.0f));
  }
  EXPECT_GT(outMax, 1.05f);
  EXPECT_LT(inMin, -0.05f);
  EXPECT_NEAR(BaseEase::easeOutBack(0, 1, 1), 1, 1e-6);
  EXPECT_NEAR(BaseEase::easeInBack(0, 1, 0), 0, 1e-6);
  for (float t : kSamples)
    EXPECT_NEAR(BaseEase::easeOutBack(0, 1, t), 1 - BaseEase::easeInBack(0, 1, 1 - t), 2e-6) << t;
}

// The ends are compared exactly, so a tiny rounding remainder of the oscillation at t = 1 would
// fail. Doubling the first argument doubles the value, which makes it an amplitude.
TEST(Punch, IsZeroAtBothEndsAndDecaysBetween) {
  EXPECT_EQ(BaseEase::punch(1, 0), 0);
  EXPECT_EQ(BaseEase::punch(1, 1), 0);
  EXPECT_NEAR(BaseEase::punch(1, 0.1f), 0.4330127f, 1e-5);
  EXPECT_NEAR(BaseEase::punch(2, 0.1f), 0.8660254f, 1e-5);
  EXPECT_LT(std::abs(BaseEase::punch(1, 0.9f)), 0.002f);
}

// From 350 to 10 the plain difference is -340, so the curve turns +20 instead: halfway is 360 and
// the end is 370. Results are not wrapped back into 0 to 360, hence also -10 for 10 to 350. A
// difference of exactly 180 is interpolated directly, in both directions.
TEST(Clerp, TurnsAlongTheShorterArc) {
  struct Case {
    float start, end, t, expected;
  };
  for (const Case& c : std::vector<Case>{{350, 10, 0.5f, 360},
                                         {10, 350, 0.5f, 0},
                                         {350, 10, 1, 370},
                                         {10, 350, 1, -10},
                                         {90, 180, 0.5f, 135},
                                         {0, 180, 0.5f, 90},
                                         {180, 0, 0.5f, 90}})
    EXPECT_NEAR(BaseEase::clerp(c.start, c.end, c.t), c.expected, 1e-4)
        << c.start << " -> " << c.end << " at " << c.t;
}

}  // namespace
