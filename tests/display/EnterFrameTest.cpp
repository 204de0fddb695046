/*
 * Checks the timed callback that Sprite and BaseSprite share: onEnterFrame installs a method name,
 * and the object then calls that method at its own interval while frames run. The Stepper subclass
 * publishes a method called Step and records the object, time and table of each call. Typed tests
 * run the timing rules on both classes, and the plain tests after them use Sprite alone to check
 * the table, the target and the replacement of a handler.
 */
#include "DisplayFixture.h"
#include "display/BaseSprite.h"
#include "display/Sprite.h"

using namespace engine;

namespace {

// Members of this fixture are reached through this-> in the typed tests, because names from a base
// class that depends on a template parameter are not looked up otherwise.
template <class B>
class EnterFrameTest : public DisplayFixture {
 protected:
  Stepper<B>* Make(const std::string& name) {
    return scene.Create(name)->template AddComponent<Stepper<B>>();
  }
};

using DisplayBases = ::testing::Types<Sprite, BaseSprite>;
TYPED_TEST_SUITE(EnterFrameTest, DisplayBases);

// The interval counts from the first frame after the installation: that frame is at 0.01, so the
// first call is due at 0.03 and then every 0.02.
TYPED_TEST(EnterFrameTest, ComesEverySecondTenMillisecondFrameAndNeverInTheFirst) {
  auto* s = this->Make("s");
  s->onEnterFrame("Step");
  EXPECT_TRUE(s->isRunning());
  this->runner.Frames(8);
  this->ExpectTimes(this->TimesOf("s"), {0.03, 0.05, 0.07});
}

TYPED_TEST(EnterFrameTest, InstalledDuringAFrameWaitsForItsInterval) {
  auto* starter = this->Make("starter");
  auto* s = this->Make("s");
  starter->onEnterFrame("Step");
  // Without an interval the starter is called in its very first frame.
  starter->DalayTime = 0;
  // starter updates before s in the same frame, so s is installed mid-frame.
  starter->onStep = [s](auto& self) {
    s->onEnterFrame("Step");
    self.RemoveEnterFrame();
  };
  this->runner.Frames(4);
  this->ExpectTimes(this->TimesOf("starter"), {0.01});
  this->ExpectTimes(this->TimesOf("s"), {0.03});
}

// A frame of 0.1 s spans several intervals, yet brings one call. The first frame only starts the
// clock.
TYPED_TEST(EnterFrameTest, SlowFramesGetOneCallEachAndNoCatchUp) {
  auto* s = this->Make("s");
  s->onEnterFrame("Step");
  this->runner.SetStep(0.1);
  this->runner.Frames(4);
  this->ExpectTimes(this->TimesOf("s"), {0.2, 0.3, 0.4});
}

TYPED_TEST(EnterFrameTest, PauseSuspendsAndResumeKeepsTheLastCallTime) {
  auto* s = this->Make("s");
  s->onEnterFrame("Step");
  this->runner.Frames(3);  // called at 0.03
  s->PauseRuning = true;
  this->runner.Frames(5);
  // A pause is not a removal: the handler stays installed and still counts as running.
  EXPECT_TRUE(s->isRunning());
  s->PauseRuning = false;
  this->runner.Frames(2);
  // 0.09 is long past the interval from 0.03, so the first frame after the pause calls.
  this->ExpectTimes(this->TimesOf("s"), {0.03, 0.09});
}

TYPED_TEST(EnterFrameTest, RemoveAndDisposeStopTheCalls) {
  auto* kept = this->Make("kept");
  auto* removed = this->Make("removed");
  auto* disposed = this->Make("disposed");
  for (auto* s : {kept, removed, disposed}) s->onEnterFrame("Step", Params::Make({{"n", 1}}));
  this->runner.Frames(3);
  removed->RemoveEnterFrame();
  EXPECT_FALSE(removed->isRunning());
  EXPECT_TRUE(removed->UpdateHandle.empty());
  EXPECT_EQ(removed->UpdatePara, nullptr);
  // Taken before Dispose, so that the end of the object can be checked afterwards without using a
  // pointer to it.
  Ref<SceneObject> disposedObject(&disposed->gameObject());
  disposed->Dispose();
  this->runner.Frames(4);
  // The kept object is called at 0.03, 0.05 and 0.07. The others stop after the call at 0.03.
  EXPECT_EQ(this->TimesOf("kept").size(), 3u);
  EXPECT_EQ(this->TimesOf("removed").size(), 1u);
  EXPECT_EQ(this->TimesOf("disposed").size(), 1u);
  EXPECT_TRUE(disposedObject.empty());
}

class EnterFrameCallTest : public DisplayFixture {};

TEST_F(EnterFrameCallTest, PassesItsTableToTheOwnObject) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  auto para = Params::Make({{"n", 5}});
  s->onEnterFrame("Step", para);
  runner.Frames(3);
  ASSERT_EQ(DisplayCalls().size(), 1u);
  EXPECT_EQ(DisplayCalls()[0].para, para);
}

TEST_F(EnterFrameCallTest, WithoutATableTheMethodGetsNone) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  s->onEnterFrame("Step");
  runner.Frames(3);
  ASSERT_EQ(DisplayCalls().size(), 1u);
  EXPECT_EQ(DisplayCalls()[0].para, nullptr);
}

// The table decides who is called, but the interval is still that of the object that installed the
// handler. The target receives the same table.
TEST_F(EnterFrameCallTest, ATargetInTheTableReceivesTheCallInstead) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  scene.Create("page")->AddComponent<Stepper<Sprite>>();
  auto para = Params::Make({{"target", Ref<SceneObject>(scene.Find("page"))}});
  s->onEnterFrame("Step", para);
  runner.Frames(3);
  ASSERT_EQ(DisplayCalls().size(), 1u);
  EXPECT_EQ(DisplayCalls()[0].who, "page");
  EXPECT_EQ(DisplayCalls()[0].para, para);
}

TEST_F(EnterFrameCallTest, AGoneTargetIsLoggedNotCalled) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  SceneObject* page = scene.Create("page");
  page->AddComponent<Stepper<Sprite>>();
  s->onEnterFrame("Step", Params::Make({{"target", Ref<SceneObject>(page)}}));
  page->Destroy();
  runner.Frames(3);
  EXPECT_TRUE(DisplayCalls().empty());
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Step"), std::string::npos);
}

// The missing method is logged once, at 0.03. The new handler counts from the next frame, 0.04, so
// its first call comes at 0.06 and not at 0.05.
TEST_F(EnterFrameCallTest, InstallingAgainReplacesTheHandlerAndRestartsTheClock) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  s->onEnterFrame("Missing");
  runner.Frames(3);
  s->onEnterFrame("Step");
  runner.Frames(3);
  ExpectTimes(TimesOf("s"), {0.06});
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Missing"), std::string::npos);
}

TEST_F(EnterFrameCallTest, TheSubclassIntervalSetsThePace) {
  auto* s = scene.Create("s")->AddComponent<Stepper<Sprite>>();
  s->DalayTime = 0.05f;
  s->onEnterFrame("Step");
  runner.Frames(12);
  ExpectTimes(TimesOf("s"), {0.06, 0.11});
}

}  // namespace
