/*
 * Checks that BaseEase::RegisterAll makes the curves available by name through
 * engine::Easing::Find. Each name is looked up and the result compared with calling the BaseEase
 * function directly, so a name bound to the wrong curve is noticed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CleanState.h"
#include "display/BaseEase.h"
#include "engine/tween/Easing.h"

namespace {

using Curve = float (*)(float, float, float);

class EaseRegistryTest : public ::testing::Test {
 protected:
  // The registration follows the reset, so each test starts with a freshly filled registry.
  void SetUp() override {
    ResetAllState();
    BaseEase::RegisterAll();
  }
};

TEST_F(EaseRegistryTest, EveryCurveIsFoundUnderItsOwnName) {
  // Maintained by hand: a new curve is tested only once it has a row here. punch takes two
  // arguments and does not fit the Curve type, so it has its own test.
  const std::vector<std::pair<std::string, Curve>> curves = {
      {"linear", BaseEase::linear},
      {"clerp", BaseEase::clerp},
      {"spring", BaseEase::spring},
      {"easeInQuad", BaseEase::easeInQuad},
      {"easeOutQuad", BaseEase::easeOutQuad},
      {"easeInOutQuad", BaseEase::easeInOutQuad},
      {"easeInCubic", BaseEase::easeInCubic},
      {"easeOutCubic", BaseEase::easeOutCubic},
      {"easeInOutCubic", BaseEase::easeInOutCubic},
      {"easeInQuart", BaseEase::easeInQuart},
      {"easeOutQuart", BaseEase::easeOutQuart},
      {"easeInOutQuart", BaseEase::easeInOutQuart},
      {"easeInQuint", BaseEase::easeInQuint},
      {"easeOutQuint", BaseEase::easeOutQuint},
      {"easeInOutQuint", BaseEase::easeInOutQuint},
      {"easeInSine", BaseEase::easeInSine},
      {"easeOutSine", BaseEase::easeOutSine},
      {"easeInOutSine", BaseEase::easeInOutSine},
      {"easeInExpo", BaseEase::easeInExpo},
      {"easeOutExpo", BaseEase::easeOutExpo},
      {"easeInOutExpo", BaseEase::easeInOutExpo},
      {"easeInCirc", BaseEase::easeInCirc},
      {"easeOutCirc", BaseEase::easeOutCirc},
      {"easeInOutCirc", BaseEase::easeInOutCirc},
      {"easeInBounce", BaseEase::easeInBounce},
      {"easeOutBounce", BaseEase::easeOutBounce},
      {"easeInOutBounce", BaseEase::easeInOutBounce},
      {"easeInBack", BaseEase::easeInBack},
      {"easeOutBack", BaseEase::easeOutBack},
      {"easeInOutBack", BaseEase::easeInOutBack},
      {"easeInElastic", BaseEase::easeInElastic},
      {"easeOutElastic", BaseEase::easeOutElastic},
      {"easeInOutElastic", BaseEase::easeInOutElastic},
  };
  for (const auto& [name, curve] : curves) {
    const engine::Easing::Curve* found = engine::Easing::Find(name);
    ASSERT_NE(found, nullptr) << name;
    // Compared exactly, since both sides should run the same function. Three values of t on both
    // sides of the middle separate curves that happen to agree at one point.
    for (float t : {0.2f, 0.45f, 0.8f}) EXPECT_EQ((*found)(2, 5, t), curve(2, 5, t)) << name;
  }
}

// The registered form takes start and end like the others and uses their distance as the
// amplitude: from 2 to 5 it is 2 + punch(3, t). At t = 1 it is back at 2 and does not arrive at 5.
TEST_F(EaseRegistryTest, PunchSwingsAroundTheStart) {
  const engine::Easing::Curve* punch = engine::Easing::Find("punch");
  ASSERT_NE(punch, nullptr);
  EXPECT_EQ((*punch)(2, 5, 0), 2);
  EXPECT_EQ((*punch)(2, 5, 1), 2);
  EXPECT_FLOAT_EQ((*punch)(2, 5, 0.1f), 2 + BaseEase::punch(3, 0.1f));
}

}  // namespace
