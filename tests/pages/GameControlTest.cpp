/*
 * Drives the page controller in a headless scene and checks what a page change leaves behind: the
 * state indexes, the page being left, the camera and the new page's place. Tests tap buttons or
 * call the controller directly, then let the slide run out, after which the old page is destroyed
 * and the new one stands at x 0 with the camera. Further tests cover how pages are initialised and
 * disposed through their base, what losing focus or quitting does to pending marks, and when an
 * online answer stops the update timer. Whatever start-up reads, such as the debug mark or the
 * game page's template, is set before Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageSceneFixture.h"
#include "common/SettingOn.h"
#include "display/Motion.h"
#include "engine/tween/Tween.h"
#include "events/UpdateEvent.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "platform/AndroidInterface.h"

namespace {

using GameControlScene = PageScene;

TEST_F(GameControlScene, FirstStartShowsTheMenuWithoutASlide) {
  Start();
  ASSERT_NE(pageAs<MenuPage>(), nullptr);
  EXPECT_TRUE(pageAs<MenuPage>()->init);
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENU_INDEX);
  EXPECT_FALSE(control->PreGameView);
  // The camera's position could not tell a finished slide from none, as both end at 0; the missing
  // tween does.
  EXPECT_EQ(engine::Tween::Count(*camera()), 0);
  EXPECT_FLOAT_EQ(camera()->position().x, 0);
  EXPECT_FLOAT_EQ(camera()->position().z, -10);
  EXPECT_FLOAT_EQ(page()->position().x, 0);
  // Start-up wired the bridge to the controller.
  ASSERT_TRUE(GameData::GameInterface);
  EXPECT_NE(dynamic_cast<AndroidInterface*>(GameData::GameInterface.get()), nullptr);
  EXPECT_TRUE(GameData::GameInterface->Control.Is(control));
  EXPECT_TRUE(GameData::Init);
  EXPECT_FALSE(GameData::Phone_UUID.empty());
}

TEST_F(GameControlScene, DebugRunsUseTheTestDeviceId) {
  GameData::IsDebug = true;
  Start();
  EXPECT_EQ(GameData::Phone_UUID, "nwev14554");
}

TEST_F(GameControlScene, MenuToHelpSlidesInFromTheRight) {
  Start();
  // The Ref turns false once its object is destroyed, so the old page can still be asked about
  // after the slide.
  engine::Ref<engine::SceneObject> menu = page();
  Tap(pageAs<MenuPage>()->HelpButton);
  ASSERT_NE(pageAs<HelpPage>(), nullptr);
  EXPECT_TRUE(control->PreGameView.Is(menu.get()));
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::HELP_INDEX);
  EXPECT_EQ(GameControl::GAME_BEFORE_STATE, GameControl::MENU_INDEX);
  // The new page is placed 4.8 to the right at once, but its init stays false until the slide
  // ends.
  EXPECT_FLOAT_EQ(page()->position().x, 4.8f);
  EXPECT_FALSE(pageAs<HelpPage>()->init);

  // Half-way: both pages are there and the camera is between them.
  runner.RunFor(0.2);
  EXPECT_TRUE(menu);
  // 0.2 s into the half-second slide; the wide bounds hold without fixing the exact curve of the
  // movement.
  EXPECT_GT(camera()->position().x, 0.5f);
  EXPECT_LT(camera()->position().x, 4.8f);

  FinishSlide();
  EXPECT_FALSE(menu);
  EXPECT_FALSE(control->PreGameView);
  // On arrival the page goes from 4.8 to 0 and the camera with it, so the next slide starts from
  // the same origin instead of drifting further right.
  EXPECT_FLOAT_EQ(page()->position().x, 0);
  EXPECT_FLOAT_EQ(camera()->position().x, 0);
  EXPECT_TRUE(pageAs<HelpPage>()->init);
  EXPECT_TRUE(pageAs<HelpPage>()->Control.Is(control));
  EXPECT_EQ(pageAs<HelpPage>()->PAGE_INDEX, GameControl::HELP_INDEX);
}

TEST_F(GameControlScene, TheSlideTakesHalfASecond) {
  Start();
  Tap(pageAs<MenuPage>()->HighButton);
  const double began = engine::Clock::Now();
  while (!pageAs<HighPage>()->init && engine::Clock::Now() - began < 2) runner.Frame();
  // The end is noticed on a whole frame, hence the tolerance. The 2 s limit in the loop keeps a
  // slide that never ends from hanging the test.
  EXPECT_NEAR(engine::Clock::Now() - began, 0.5, 0.021);
}

TEST_F(GameControlScene, ReducedMotionCutsToTheNextPageInsteadOfSliding) {
  // Has to stay alive through the tap below, where the controller chooses between a slide and a
  // cut.
  SettingOn reduced(Motion::kSetting);
  Start();
  engine::Ref<engine::SceneObject> menu = page();
  Tap(pageAs<MenuPage>()->HighButton);
  // The frame of the tap already shows the new page in place, and the old one is gone.
  EXPECT_FALSE(menu);
  ASSERT_NE(pageAs<HighPage>(), nullptr);
  EXPECT_TRUE(pageAs<HighPage>()->init);
  EXPECT_FLOAT_EQ(camera()->position().x, 0);
  EXPECT_FLOAT_EQ(page()->position().x, 0);
}

TEST_F(GameControlScene, BackBringsTheMenuInFromTheLeft) {
  Start();
  Tap(pageAs<MenuPage>()->HelpButton);
  FinishSlide();
  Tap(pageAs<HelpPage>()->Back);
  ASSERT_NE(pageAs<MenuPage>(), nullptr);
  // Going back mirrors the slide: the page waits at -4.8 and the camera travels to negative x.
  EXPECT_FLOAT_EQ(page()->position().x, -4.8f);
  runner.RunFor(0.2);
  EXPECT_LT(camera()->position().x, -0.5f);
  FinishSlide();
  EXPECT_FLOAT_EQ(page()->position().x, 0);
  EXPECT_FLOAT_EQ(camera()->position().x, 0);
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENU_INDEX);
  EXPECT_EQ(GameControl::GAME_BEFORE_STATE, GameControl::HELP_INDEX);
  // A help page left undestroyed would make it five.
  EXPECT_EQ(scene.root(1)->childCount(), 4u) << "players, the banner and one page";
}

TEST_F(GameControlScene, BackChangePageOnlyKnowsTheMenu) {
  Start();
  Tap(pageAs<MenuPage>()->PlayButton);
  FinishSlide();
  ASSERT_NE(pageAs<PageInterface>(), nullptr);
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAIN_INDEX);
  EXPECT_EQ(GameConfig::GameMode, GameConfig::InfiniteMode);
  engine::Ref<engine::SceneObject> game = page();

  control->BackChangePage("level", nullptr);
  // Longer than the half-second slide, so a page change wrongly begun for "level" would have shown
  // by now.
  runner.RunFor(0.6);
  EXPECT_TRUE(control->CurGameView.Is(game.get()));
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAIN_INDEX);

  control->BackChangePage("menu", nullptr);
  FinishSlide();
  EXPECT_FALSE(game);
  EXPECT_NE(pageAs<MenuPage>(), nullptr);
}

TEST_F(GameControlScene, LevelSelectionStartsTheGameScreenAtThatLevel) {
  Start();
  // Drops the sounds played so far, so that entry 0 below belongs to the level selection.
  engine::Audio::TakePlays();
  control->LevelSelectHandle(5);
  FinishSlide();
  EXPECT_EQ(LevelData::startLevel, 5);
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAIN_INDEX);
  ASSERT_FALSE(engine::Audio::PeekPlays().empty());
  EXPECT_EQ(engine::Audio::PeekPlays()[0].number, GameConfig::ButtonClip);
}

// A page class the controller has never heard of; what the controller asks of it is noted in
// statics, since leaving the page destroys it.
class NotedPage : public PageInterface {
 public:
  static inline std::vector<std::string> calls;
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX,
              engine::ParamsPtr Para) override {
    // The base stores the controller, which the test reads back through Control. The level comes
    // from the parameters, and -1 is noted when there are none or they hold no level.
    PageInterface::OnInit(game, PAGE_INDEX);
    calls.push_back("OnInit " + std::to_string(PAGE_INDEX) + " level " +
                    std::to_string(Para ? Para->GetInt("Level", -1) : -1));
  }
  void Dispose() override {
    // Noted before the base runs, since its Dispose destroys the page.
    calls.push_back("Dispose");
    PageInterface::Dispose();
  }
};

TEST_F(GameControlScene, AnyPageIsInitialisedAndDisposedThroughThePageBase) {
  NotedPage::calls.clear();
  // Replaces the game page's template before Start, so that selecting a level builds a NotedPage
  // instead of the real game screen.
  gamePage = engine::Template("MainPage", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* o = scene.Create("MainPage", parent);
    o->AddComponent<NotedPage>();
    return o;
  });
  Start();
  control->LevelSelectHandle(5);
  FinishSlide();
  ASSERT_NE(pageAs<NotedPage>(), nullptr);
  EXPECT_TRUE(pageAs<NotedPage>()->Control.Is(control));
  EXPECT_EQ(
      NotedPage::calls,
      std::vector<std::string>{"OnInit " + std::to_string(GameControl::MAIN_INDEX) + " level 5"});
  engine::Ref<engine::SceneObject> left = page();

  control->BackChangePage("menu", nullptr);
  FinishSlide();
  EXPECT_EQ(NotedPage::calls.back(), "Dispose");
  // One OnInit and one Dispose: neither is repeated over the two slides.
  EXPECT_EQ(NotedPage::calls.size(), 2u);
  EXPECT_FALSE(left) << "the base's Dispose destroys the page";
  // The notes are static and outlive the test, so they are emptied at both ends.
  NotedPage::calls.clear();
}

// The two marks as they stand before the focus changes; the name becomes the test's suffix.
struct FocusCase {
  const char* name;
  bool gemChange;
  bool scorePending;
};

class FocusLoss : public PageScene, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLoss, UploadsOnlyWhatIsPendingAndClearsBothMarks) {
  Start();
  const FocusCase& c = GetParam();
  GameConfig::GemChange = c.gemChange;
  GameData::CanSubmitToServer[0] = c.scorePending;

  // Focus is regained first, while the marks are as set, so that their clearing below can be put
  // down to the loss alone.
  scene.ApplicationFocus(true);
  EXPECT_EQ(GameConfig::GemChange, c.gemChange) << "regaining focus does nothing";
  EXPECT_EQ(GameData::CanSubmitToServer[0], c.scorePending);

  scene.ApplicationFocus(false);
  EXPECT_FALSE(GameConfig::GemChange);
  EXPECT_FALSE(GameData::CanSubmitToServer[0]);
}

INSTANTIATE_TEST_SUITE_P(Marks, FocusLoss,
                         ::testing::Values(FocusCase{"none", false, false},
                                           FocusCase{"gems", true, false},
                                           FocusCase{"score", false, true},
                                           FocusCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControlScene, QuitUploadsPendingGems) {
  Start();
  GameConfig::GemChange = true;
  scene.ApplicationQuit();
  EXPECT_FALSE(GameConfig::GemChange);
}

// The answer's state, the two configuration values in force when it arrives, and whether it should
// stop the timer.
struct UpdateCase {
  const char* name;
  const char* state;
  int iadShow;
  const char* unit;
  bool clears;
};

class OnlineAnswer : public PageScene, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(OnlineAnswer, ClearsTheTimerOnlyForAGoodAnswerWithABannerUnit) {
  const UpdateCase& c = GetParam();
  engine::PrefStore::Current().SetInt("activate", 1);  // activated: the configuration is asked for
  Start();
  IntervalTimer* timer = IntervalTimer::Create(nullptr);
  // No frame is run between here and the check, so a timer that has stopped was stopped by the
  // handling of the event.
  timer->StartIntervalLoop("Nothing", nullptr, nullptr, 100, 0);
  // The controller stops the timer it holds here, so the test puts its own in that place to watch
  // it.
  control->UpdateEventTimer = timer;
  // These count at the moment the answer arrives, not at start-up, so they are set after Start.
  GameData::IAd_Show = c.iadShow;
  GameData::IAd_Unit = c.unit;
  GameData::GameInterface->dispatchEvent("Event_UpdateComplete",
                                         std::make_shared<UpdateEvent>(c.state, 1));
  EXPECT_EQ(timer->isRunning(), !c.clears);
}

// Each refused case differs from the good one in a single value: the state, the show flag, or the
// unit, which has 10 characters instead of 15.
INSTANTIATE_TEST_SUITE_P(
    Answers, OnlineAnswer,
    ::testing::Values(UpdateCase{"success", "success", 1, "ca-app-unit-123", true},
                      UpdateCase{"error", "error", 1, "ca-app-unit-123", false},
                      UpdateCase{"adsOff", "success", 0, "ca-app-unit-123", false},
                      UpdateCase{"shortUnit", "success", 1, "unit-12345", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControlScene, NotActivatedAsksNoOnlineConfiguration) {
  Start();
  // Without the "activate" preference that OnlineAnswer sets, start-up registers no listener on
  // the bridge, so an answer would reach nobody.
  EXPECT_FALSE(GameData::needUpdateOnline);
  EXPECT_TRUE(GameData::GameInterface->DataListners().empty());
}

}  // namespace
