#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CleanState.h"
#include "display/CoordinateSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

// One call by name seen by a test component: who got it, when, and with which table.
struct DisplayCall {
  std::string who;
  std::string method;
  double at;
  engine::ParamsPtr para;
};

inline std::vector<DisplayCall>& DisplayCalls() {
  static std::vector<DisplayCall> calls;
  return calls;
}

// A display class B that publishes "Step" and records every call of it.
template <class B>
class Stepper : public B {
 public:
  static const engine::MethodTable& Methods() {
    static const engine::MethodTable table = engine::MethodTable::Of<Stepper>(
        &B::Methods(), {{"Step", [](Stepper& s, const engine::Value& v) { s.Record(v); }}});
    return table;
  }
  const engine::MethodTable* methodTable() const override { return &Methods(); }
  void Record(const engine::Value& v) {
    DisplayCalls().push_back(
        {this->gameObject().name(), "Step", engine::Clock::Now(), v.AsParams()});
    if (onStep) onStep(*this);
  }
  std::function<void(Stepper&)> onStep;
};

// A scene stepped in exact 10 ms frames, with the engine's global state reset.
class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(7);
    DisplayCalls().clear();
  }

  // Clock times of the recorded calls of one object.
  static std::vector<double> TimesOf(const std::string& who) {
    std::vector<double> out;
    for (const auto& c : DisplayCalls())
      if (c.who == who) out.push_back(c.at);
    return out;
  }
  static void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "call " << i;
  }
  static void ExpectNear(engine::Vec3 got, engine::Vec3 want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
};
