#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "common/CleanState.h"
#include "common/SettingOn.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/TimerBarTemplates.h"
#include "display/Motion.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/render/Renderer.h"
#include "game_screen/GameTimer.h"
#include "game_screen/TimerHost.h"

using namespace engine;

namespace {

class NoTimeOut : public Component, public TimerHost {
 public:
  void timeOutHandle() override {}
};

// The game's bar at 60 frames a second, counting down one unit a second.
class TimerWarning : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    SceneObject* screen = scene.Create("screen");
    SceneObject* bar = templates::TimerBarTemplate(art::Art()).Instantiate(screen, {0, 3.1f, 0});
    timer = bar->GetComponent<GameTimer>();
    timer->Game = Ref<Component>(screen->AddComponent<NoTimeOut>());
    timer->init();
  }
  bool Warns() const { return timer->WarnFill->activeSelf(); }
  float Glow() const {
    return timer->WarnGlow->activeSelf() ? timer->WarnGlow->renderer()->color.a : 0;
  }
  // The glow of each frame for the given seconds.
  std::vector<float> Watch(double seconds) {
    std::vector<float> out;
    for (double end = Clock::Now() + seconds; Clock::Now() < end;) {
      runner.Frame();
      out.push_back(Glow());
    }
    return out;
  }
  // The frames in which a flash began: the glow rising through half its height.
  static std::vector<size_t> FlashStarts(const std::vector<float>& glow) {
    std::vector<size_t> out;
    const float mid = GameTimer::kWarnPulseAlpha / 2;
    for (size_t k = 1; k < glow.size(); ++k)
      if (glow[k - 1] < mid && glow[k] >= mid) out.push_back(k);
    return out;
  }
  static int Flashes(const std::vector<float>& glow) {
    return static_cast<int>(FlashStarts(glow).size());
  }
  Scene scene;
  HeadlessRunner runner{scene, 1.0 / 60};
  GameTimer* timer = nullptr;
};

TEST_F(TimerWarning, TheBarWarnsInTheLastSecondsAndNotBefore) {
  timer->start(GameTimer::kWarnSeconds + 3, 1000, 150);
  runner.Frames(5);
  EXPECT_FALSE(Warns());
  // Two seconds later still three units over the line; one more and it warns.
  while (timer->timer() > GameTimer::kWarnSeconds + 0.5f) {
    ASSERT_LT(Clock::Now(), 10);
    runner.Frame();
    EXPECT_FALSE(Warns()) << timer->timer() << " units left";
  }
  while (timer->timer() > GameTimer::kWarnSeconds) runner.Frame();
  runner.Frames(3);  // the bar is stepped every 0.018 s
  EXPECT_TRUE(Warns()) << timer->timer() << " units left";
  // Time won back takes the warning off.
  timer->addTime(3);
  runner.Frames(3);
  EXPECT_FALSE(Warns());
  EXPECT_EQ(Glow(), 0);
}

TEST_F(TimerWarning, TheThresholdIsInSecondsWhateverTheTickLength) {
  for (float msPerUnit : {500.0f, 1833.3f}) {
    SCOPED_TRACE(msPerUnit);
    const float units = GameTimer::kWarnSeconds * 1000 / msPerUnit;
    timer->start(units + 0.5f, msPerUnit, 150);
    runner.Frames(3);
    EXPECT_FALSE(Warns());
    timer->subTime(1);
    runner.Frames(3);
    EXPECT_TRUE(Warns());
  }
}

TEST_F(TimerWarning, ThePulseFlashesAtMostThreeTimesASecondAndStandsStillWhenPaused) {
  timer->start(GameTimer::kWarnSeconds - 2, 1000, 150);
  const std::vector<float> glow = Watch(4);
  const std::vector<size_t> starts = FlashStarts(glow);
  EXPECT_GE(starts.size(), 4u) << "it pulses";
  for (size_t k = 1; k < starts.size(); ++k)
    EXPECT_GE(starts[k] - starts[k - 1], 60u / 3) << "at most three a second (60 frames)";
  float lo = 1, hi = 0;
  for (float g : glow) lo = std::min(lo, g), hi = std::max(hi, g);
  EXPECT_LE(hi, GameTimer::kWarnPulseAlpha + 1e-5f) << "gently";
  EXPECT_LT(lo, 0.05f);

  timer->pause();
  const std::vector<float> paused = Watch(1.5);
  EXPECT_TRUE(Warns()) << "the colour stays";
  for (float g : paused) EXPECT_EQ(g, GameTimer::kWarnStillAlpha);
  timer->unPause();
  EXPECT_GE(Flashes(Watch(2)), 2) << "pulsing again after the pause";
}

TEST_F(TimerWarning, ReducedMotionKeepsTheColourAndDropsThePulse) {
  SettingOn reduced(Motion::kSetting);
  timer->start(5, 1000, 150);
  runner.Frames(3);
  const std::vector<float> glow = Watch(2);
  EXPECT_TRUE(Warns());
  for (float g : glow) EXPECT_EQ(g, GameTimer::kWarnStillAlpha);
}

// Drawn: with the fill nearly gone, the light still shows along the whole track at its peak.
TEST_F(TimerWarning, TheLightShowsAlongTheTrackHoweverShortTheFill) {
  engine::Renderer renderer(480, 800);
  ASSERT_TRUE(renderer.ok());
  // Strongly red pixels on the bar's right half (design x 250 to 470, y 70 to 110; the bar
  // stands at world y 3.1, design y 90).
  auto redOnTheRight = [&] {
    renderer.Draw(scene);
    const std::vector<uint8_t> px = renderer.Pixels();
    int n = 0;
    for (int y = 70; y < 110; ++y)
      for (int x = 250; x < 470; ++x) {
        const uint8_t* p = &px[(y * 480 + x) * 4];
        n += p[0] > 170 && p[1] < 110 && p[2] < 110;
      }
    return n;
  };
  timer->start(30, 1000, 150);
  runner.Frames(120);
  const int calm = redOnTheRight();
  timer->start(2, 1000, 150);
  // To the pulse's peak.
  while (Glow() < GameTimer::kWarnPulseAlpha - 0.05f) {
    ASSERT_LT(Clock::Now(), 30);
    runner.Frame();
  }
  ASSERT_LT(timer->MaskObject->localScale().x, 0.5f);
  EXPECT_GT(redOnTheRight(), calm + 200);
}

}  // namespace
