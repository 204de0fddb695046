/*
 * Opens the game's windows from their templates on a fake page and checks what that page hears,
 * when it hears it and how the windows look. Open builds a window, Press taps a button through the
 * runner, RunUntil moves the clock on, and FakeHost logs the calls that the tests then count.
 * Timing is part of what is tested, so the order of opening, running and pressing matters.
 * Settings in GameData and ScreenAdaptation are static and are set before the window that reads
 * them is opened. The last tests cover the text tip, including its drawn pixels, and the help
 * balloon.
 */
#include <cmath>
#include <functional>

#include "WindowsFixture.h"
#include "common/GlyphArtSet.h"
#include "content/templates/WindowTemplates.h"
#include "display/GameButton.h"
#include "engine/render/Renderer.h"
#include "windows/ContinueWin.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/NoMoreLink.h"
#include "windows/OpenWindow.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"
#include "windows/TipWIndowsScript.h"
#include "windows/TxtTip.h"

using namespace engine;

namespace {

// The game's windows built from their templates, opened on the fake page as the game screen
// opens them.
class GameWindowsTest : public WindowsFixture {
 protected:
  void SetUp() override {
    WindowsFixture::SetUp();
    // The level tip reports its end by an event and not by a callback, so it is logged among the
    // host's calls with its time, and the result tests can treat it like the other windows.
    host->addEventListener("LevelTip_Close", EventHandlerFunction::Free("tipClosed", [this] {
                             host->calls.push_back({"LevelTip_Close", Clock::Now()});
                           }));
  }

  // Opens W from link on the fake page as the game screen does, its result going to closed.
  template <class W, class M>
  W* Make(const Template& link, M closed) {
    // The callback is a pointer to a member of FakeHost, a different one for each window, so its
    // type is left to be deduced while the window's type is named by the caller.
    return OpenWindow<W>(link, *host, closed);
  }

  // Opens window kind `kind` and answers the button of that name (or nullptr).
  WindowsBase* Open(const std::string& kind) {
    // Gives back the window itself, already initialised, or nullptr for a kind it does not know.
    // The init calls differ in their arguments, which is why each kind has its own branch.
    const art::ArtSet& art = GlyphArtSet();
    if (kind == "PauseWin") {
      auto* w = Make<PauseWin>(templates::PauseWin_link(art), &FakeHost::PauseWinCloseHandle);
      w->init();
      return w;
    }
    if (kind == "Shop") {
      auto* w = Make<Shop>(templates::Shop_link(art), &FakeHost::CloseShopWin);
      w->init();
      return w;
    }
    if (kind == "GameOverWin") {
      auto* w = Make<GameOverWin>(templates::GameOverWin_link(art), &FakeHost::GameOverWin_out);
      w->init(3, 1234);
      return w;
    }
    if (kind == "LevelCompleteWin") {
      auto* w =
          Make<LevelCompleteWin>(templates::LevelComplete_link(art), &FakeHost::LevelComplete_Out);
      w->init(1, 250, 4000, 9000);
      return w;
    }
    if (kind == "NoMoreLink") {
      auto* w = Make<NoMoreLink>(templates::Nomore_link(art), &FakeHost::CloseNoMore);
      w->init();
      return w;
    }
    if (kind == "ContinueWin") {
      auto* w = Make<ContinueWin>(templates::ContinueWin_link(art), &FakeHost::ContinueClosed);
      w->init(4, 5200);
      return w;
    }
    if (kind == "LevelTipScript") {
      // This one does not go through OpenWindow: it is instantiated on the page directly and is
      // given no closing callback.
      SceneObject* o = templates::LevelTip_link(art).Instantiate(page);
      auto* w = o->GetComponent<LevelTipScript>();
      w->init(7);
      w->Game = host;  // the game screen sets it right after init
      return w;
    }
    return nullptr;
  }

  // Searches the whole tree under the window. It gives nullptr both when no object has that name
  // and when the object is not a button.
  static GameButton* ButtonOf(WindowsBase* w, const std::string& name) {
    SceneObject* o = w->gameObject().FindDeep(name);
    return o ? o->GetComponent<GameButton>() : nullptr;
  }

  // Taps the place where the button is now instead of calling its handler, so a button that does
  // not take input yet ignores it. The tap runs over frames and so moves the clock on.
  void Press(GameButton* b) {
    Vec3 p = b->gameObject().position();
    runner.Tap({p.x, p.y});
  }
};

// One way for a window to end, with the call the page should get and the time it should take.
struct ResultCase {
  std::string label;
  std::string window;
  std::string button;  // empty: the window closes by itself
  std::string result;  // what the page hears once the window is fully out
  double outAfter;     // seconds from the press (or from the opening) to the result
};
// GoogleTest finds this by its name and prints the label in place of the raw bytes of the struct.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.label; }

class WindowResultTest : public GameWindowsTest,
                         public ::testing::WithParamInterface<ResultCase> {};

TEST_P(WindowResultTest, ThePageHearsTheResultOnceWhenTheWindowIsFullyOut) {
  const ResultCase& c = GetParam();
  WindowsBase* w = Open(c.window);
  ASSERT_NE(w, nullptr);
  // Windows that close by themselves are timed from their opening at 0; for the others this is
  // moved to the moment of release.
  double from = 0;
  if (!c.button.empty()) {
    // Lets the window finish coming in first, since some buttons are dead until then.
    RunUntil(1.0);
    GameButton* b = ButtonOf(w, c.button);
    ASSERT_NE(b, nullptr);
    Press(b);
    from = Clock::Now() - 0.01;  // released in the second frame of the tap
    EXPECT_EQ(host->Count("sound"), 1);
  }
  // For a window that takes 0.5 s, the result must be missing 0.47 s after the release, there once
  // at 0.52 s, and still there only once at 2.5 s.
  RunUntil(from + c.outAfter - 0.03);
  for (const std::string& r : host->Results()) EXPECT_NE(r, c.result) << "heard before it was out";
  RunUntil(from + c.outAfter + 0.02);
  EXPECT_EQ(host->Count(c.result), 1);
  RunUntil(from + c.outAfter + 2);
  EXPECT_EQ(host->Count(c.result), 1);
}

// The sums add up the stages of a window that closes by itself: NoMoreLink reports after 1.6 s and
// the level tip after 2.1 s. The labels become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowResultTest,
    ::testing::Values(
        ResultCase{"pause_resume", "PauseWin", "Resume", "PauseWinCloseHandle:Resume", 0.5},
        ResultCase{"pause_menu", "PauseWin", "Menu", "PauseWinCloseHandle:Menu", 0.5},
        ResultCase{"shop_go", "Shop", "Go", "CloseShopWin:app", 0.5},
        ResultCase{"shop_close", "Shop", "Close", "CloseShopWin:close", 0.5},
        ResultCase{"game_over", "GameOverWin", "Replay", "GameOverWin_out", 0.5},
        ResultCase{"level_complete", "LevelCompleteWin", "NextLevel", "LevelComplete_Out", 0.5},
        ResultCase{"no_more_link", "NoMoreLink", "", "CloseNoMore", 0.4 + 0.8 + 0.4},
        ResultCase{"continue_taken", "ContinueWin", "Continue", "ContinueClosed:continue", 0.4},
        ResultCase{"continue_declined", "ContinueWin", "NewGame", "ContinueClosed:new", 0.4},
        ResultCase{"level_tip", "LevelTipScript", "", "LevelTip_Close", 0.25 + 1.5 + 0.1 + 0.25}),
    [](const auto& info) { return info.param.label; });

struct DeadCase {
  std::string label;
  std::string window;
  std::string button;
  // Whether a press at 0.2 s, before the window has settled, is already taken.
  bool worksWhileMoving;
};
void PrintTo(const DeadCase& c, std::ostream* os) { *os << c.label; }

class ButtonsWhileMovingTest : public GameWindowsTest,
                               public ::testing::WithParamInterface<DeadCase> {};

TEST_P(ButtonsWhileMovingTest, OnlySomeButtonsWorkBeforeTheWindowIsIn) {
  const DeadCase& c = GetParam();
  WindowsBase* w = Open(c.window);
  GameButton* b = ButtonOf(w, c.button);
  ASSERT_NE(b, nullptr);
  RunUntil(0.2);
  Press(b);
  // The click sound is the sign that a press was taken. A button that works early counts 1 here
  // and 2 after the second press; a dead one counts 0 and then 1.
  EXPECT_EQ(host->Count("sound"), c.worksWhileMoving ? 1 : 0);
  RunUntil(1.0);
  Press(b);
  EXPECT_EQ(host->Count("sound"), c.worksWhileMoving ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ButtonsWhileMovingTest,
    ::testing::Values(DeadCase{"game_over_replay", "GameOverWin", "Replay", false},
                      DeadCase{"game_over_feedback", "GameOverWin", "FeedBack", true},
                      DeadCase{"complete_next", "LevelCompleteWin", "NextLevel", false},
                      DeadCase{"complete_rank", "LevelCompleteWin", "Rank", false},
                      DeadCase{"complete_feedback", "LevelCompleteWin", "FeedBack", true},
                      DeadCase{"shop_go", "Shop", "Go", false},
                      DeadCase{"shop_close", "Shop", "Close", false},
                      DeadCase{"pause_resume", "PauseWin", "Resume", true}),
    [](const auto& info) { return info.param.label; });

TEST_F(GameWindowsTest, FeedbackAndRankingLeaveTheWindowOpen) {
  WindowsBase* w = Open("LevelCompleteWin");
  RunUntil(1.0);
  Press(ButtonOf(w, "FeedBack"));
  Press(ButtonOf(w, "Rank"));
  RunUntil(3.0);
  EXPECT_EQ(host->Count("FeedBackHandle"), 1);
  EXPECT_EQ(host->Count("LevelComplete_Out"), 0);
  // Still being registered under its id shows that the window was not disposed of.
  EXPECT_TRUE(WindowsBase::Contain(w->Id));
}

TEST_F(GameWindowsTest, TheShopTellsOnlyTheGameScreen) {
  // With another screen as the host, the same press that gives "CloseShopWin:app" in the result
  // tests must give nothing.
  host->gameScreen = false;
  WindowsBase* w = Open("Shop");
  RunUntil(1.0);
  Press(ButtonOf(w, "Go"));
  RunUntil(2.0);
  EXPECT_EQ(host->Count("CloseShopWin:app"), 0);
}

TEST_F(GameWindowsTest, PauseSwitchesShowTheirCrossExactlyWhileOff) {
  // One switch on and one off, so that a cross tied to the wrong setting or shown the wrong way
  // round is noticed.
  GameData::sound = true;
  GameData::music = false;
  auto* w = static_cast<PauseWin*>(Open("PauseWin"));
  EXPECT_FALSE(w->SoundX->activeSelf());
  EXPECT_TRUE(w->MusicX->activeSelf());
  RunUntil(1.0);

  Press(w->SoundButton.get());
  EXPECT_FALSE(GameData::sound);
  EXPECT_TRUE(w->SoundX->activeSelf());
  EXPECT_EQ(host->Count("SoundSelectHandle"), 1);
  Press(w->SoundButton.get());
  EXPECT_TRUE(GameData::sound);
  EXPECT_FALSE(w->SoundX->activeSelf());

  Press(w->MusicButton.get());
  EXPECT_TRUE(GameData::music);
  EXPECT_FALSE(w->MusicX->activeSelf());
  EXPECT_EQ(host->Count("MusicSelectHandle"), 1);
  // Two presses on the sound switch and one on the music switch: each clicks, including the one
  // that turns the sound off.
  EXPECT_EQ(host->Count("sound"), 3);
}

TEST_F(GameWindowsTest, PauseHidesFeedbackAndSocialWithoutAds) {
  for (int ads : {0, 1}) {
    SCOPED_TRACE(ads);
    GameData::InAdShow = ads;
    auto* w = static_cast<PauseWin*>(Open("PauseWin"));
    EXPECT_EQ(w->FeedBackBtn->gameObject().activeSelf(), ads != 0);
    EXPECT_EQ(w->FaceBookBtn->gameObject().activeSelf(), ads != 0);
    // Removes this window before the next pass opens another with the other setting.
    w->Dispose();
  }
}

TEST_F(GameWindowsTest, PauseAsksForAPopupAndTheBannerOnceInAndHidesTheBannerOnDispose) {
  auto* w = static_cast<PauseWin*>(Open("PauseWin"));
  RunUntil(0.45);
  // Checked on both sides of 0.5 s: nothing may be asked for while the window is still coming in.
  EXPECT_TRUE(host->Results().empty());
  RunUntil(0.55);
  // Either of the two popups will do, but exactly one of them, so the test does not depend on
  // which is picked.
  EXPECT_EQ(host->Count("showTuijianApp") + host->Count("ShowPopUpRate"), 1);
  EXPECT_EQ(host->Count("ShowFlowAds"), 1);
  w->Dispose();
  EXPECT_EQ(host->Count("HideFlowAds"), 1);
}

TEST_F(GameWindowsTest, PauseControlsKeepTheirDesignPlaceOnTallScreens) {
  // A hundred design pixels make one world unit, and design y points down. The music button's -140
  // therefore gives 1.4 with no lift added, while Resume's 0 ends at 0.4, raised with the window.
  ScreenAdaptation::clip_height = 0.4f;
  auto* w = static_cast<PauseWin*>(Open("PauseWin"));
  RunUntil(1.0);
  EXPECT_NEAR(w->gameObject().position().y, 0.4f, 1e-5);
  EXPECT_NEAR(w->MusicButton->gameObject().position().y, 1.4f, 1e-5);  // design y -140
  EXPECT_NEAR(w->Resume->gameObject().position().y, 0.4f, 1e-5);       // design y 0, lifted
}

TEST_F(GameWindowsTest, LevelCompleteAsksForPopupsOnlyAfterLevelOne) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    // The log would otherwise still hold the calls of the pass before.
    host->calls.clear();
    auto* w = Make<LevelCompleteWin>(templates::LevelComplete_link(GlyphArtSet()),
                                     &FakeHost::LevelComplete_Out);
    w->init(level, 0, 0, 0);
    // Counted from the present time, because the clock runs on from one pass to the next.
    RunUntil(Clock::Now() + 1.0);
    EXPECT_EQ(host->Count("showTuijianApp") + host->Count("ShowPopUpRate"), level > 1 ? 1 : 0);
    w->Dispose();
  }
}

class TxtTipTest : public GameWindowsTest {
 protected:
  TxtTip* OpenTip(int text) {
    SceneObject* o = templates::TxtTip_link(GlyphArtSet()).Instantiate(page);
    auto* tip = o->GetComponent<TxtTip>();
    // Set before init, so that the tip can be looked up under a number the tests know.
    tip->Id = 25;
    tip->init(text);
    return tip;
  }
};

TEST_F(TxtTipTest, ShowsForItsTimeThenDisposesItself) {
  TxtTip* tip = OpenTip(0);
  // The tip deletes itself, after which the plain pointer must not be used. A Ref turns false
  // instead, and so does the one to its timer.
  Ref<SceneObject> obj(&tip->gameObject());
  Ref<IntervalTimer> timer = tip->DimissTime;
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->gameObject().name(), "Timer_1");
  EXPECT_TRUE(WindowsBase::Contain(25));
  // The stages add up to 2.1 s, so the tip must still be there at 2.07 s and be gone at 2.13 s.
  RunUntil(0.4 + 1.3 + 0.4 - 0.03);
  EXPECT_TRUE(obj);
  EXPECT_TRUE(WindowsBase::Contain(25));
  RunUntil(0.4 + 1.3 + 0.4 + 0.03);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(timer);
  EXPECT_FALSE(WindowsBase::Contain(25));
  // The tip's own id must not stay behind in the table.
  EXPECT_EQ(WindowsBase::Ids.size(), 20u);
}

TEST_F(TxtTipTest, TheCapsSitJustOutsideTheStretchedMiddle) {
  TxtTip* tip = OpenTip(0);
  // Waits until the tip has come in, so that positions are not measured during its movement.
  RunUntil(0.5);
  const float w = tip->widths[0];
  EXPECT_NEAR(tip->centerObj->localScale().x, w / tip->center_width, 1e-5);
  // Dividing by 200 halves the widths and turns pixels into world units. With a middle of 200 and
  // a cap of 50, the middle ends at -1 and the cap's centre lies at -1.25, so the cap reaches from
  // -1.5 to -1 and the two just touch.
  EXPECT_NEAR(tip->leftObj->position().x, -(w + tip->left_width) / 200, 1e-5);
  EXPECT_NEAR(tip->rightObj->position().x, (w + tip->right_width) / 200, 1e-5);
}

// Drawn at whole pixels at several screen scales, the row through the pill's middle is the
// pill's dark face from end to end (no light seam where a cap meets the stretched middle), and
// the text's ink is centred on it.
TEST_F(TxtTipTest, ThePillShowsNoSeamAndItsTextIsCentred) {
  scene.SetSortingLayers(
      {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop"});
  TxtTip* tip = OpenTip(0);
  RunUntil(1.0);
  const float w = tip->widths[0];
  // The scales are 1, 1.5, 2.25 and about 2.67, so edges that fall on whole pixels at 480 fall
  // between them at other widths, where a seam would show.
  for (int width : {480, 720, 1080, 1280}) {
    SCOPED_TRACE(width);
    const int height = width * 800 / 480;
    const float k = width / 480.0f;  // screen pixels per design pixel
    Renderer renderer(width, height);
    ASSERT_TRUE(renderer.ok());
    // On a white background a gap in the pill reads as light and fails the check for dark pixels.
    renderer.SetClearColor({1, 1, 1, 1});
    renderer.Draw(scene);
    const std::vector<uint8_t> px = renderer.Pixels();
    // Gives a pointer to the first of a pixel's four bytes. The cast makes the index arithmetic
    // run in size_t.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; };
    // The camera is laid out for 480 x 800: its pixels times k.
    const Vec2 centre = scene.camera().WorldToScreen(
                            {tip->gameObject().position().x, tip->gameObject().position().y}) *
                        k;
    const int cy = static_cast<int>(centre.y), cx = static_cast<int>(centre.x);
    // From 10 design pixels inside one rounded end to 10 inside the other, just under the text
    // (light letters on the dark face).
    const int y = cy + static_cast<int>(12 * k);
    // With a text width of 200 this is 112 design pixels to each side, or 168 screen pixels at a
    // scale of 1.5.
    const int half = static_cast<int>((w / 2 + 25 - 3 - 10) * k);
    for (int x = cx - half; x <= cx + half; ++x)
      EXPECT_LT(at(x, y)[0], 120) << "light pixel at x " << x;
    // Starts as an empty range, the left end beyond the right one. If no light pixel is found it
    // stays that way and the assertion below stops the test.
    int x0 = width, x1 = -1;
    for (int yy = cy - static_cast<int>(10 * k); yy <= cy + static_cast<int>(10 * k); ++yy)
      for (int x = cx - half; x <= cx + half; ++x)
        if (at(x, yy)[0] > 200 && at(x, yy)[1] > 200) x0 = std::min(x0, x), x1 = std::max(x1, x);
    ASSERT_LT(x0, x1) << "no text ink found";
    // The allowance grows with the scale, so it is two design pixels at any width.
    EXPECT_NEAR((x0 + x1) / 2.0f, centre.x, 2 * k) << "ink from " << x0 << " to " << x1;
  }
}

}  // namespace

namespace {

class HelpBalloonTest : public GameWindowsTest {};

TEST_F(HelpBalloonTest, SitsBelowOrAboveTheArrowAndTurnsItTowardsTheTarget) {
  struct Case {
    float y;     // target world y
    bool above;  // balloon above the arrow (the target is low on the screen)
  };
  // One target in the upper half and one in the lower, both to the left at x = -1, so that both
  // placements of the balloon are covered.
  for (Case c : {Case{2.0f, false}, Case{-3.0f, true}}) {
    SCOPED_TRACE(c.y);
    SceneObject* o = templates::TipWindow_link(GlyphArtSet()).Instantiate(page);
    auto* w = o->GetComponent<TipWIndowsScript>();
    w->init(Params::Make({{"N", 1}, {"x", -1.0f}, {"y", c.y}}));
    ASSERT_TRUE(w->Arrow_Obj);
    const Vec3 arrow = w->Arrow_Obj->position();
    EXPECT_NEAR(arrow.x, -1, 1e-5);
    EXPECT_NEAR(arrow.y, c.y, 1e-5);
    // This makes 88, so b / 200 adds 0.44 world units. For the target at 2 the balloon is expected
    // at 2 - 0.55 - 0.45 - 0.44 = 0.56, and for the one at -3 at -3 + 0.55 + 0.33 + 0.44 = -1.68.
    const float b = 26 * 3 + 10;
    const float expected = c.above ? c.y + 0.55f + 0.33f + b / 200 : c.y - 0.55f - 0.45f - b / 200;
    EXPECT_NEAR(w->TipInfo->position().y, expected, 1e-5);
    // The angle runs from the world's origin to the target, in degrees: about 116.6 for the upper
    // one and -108.4 for the lower. With atan2 the sign of x counts, so a target on the left is
    // not mistaken for one on the right.
    EXPECT_NEAR(w->Arrow_Obj->rotation(), std::atan2(c.y, -1.0f) * 57.29578f, 1e-3);
    EXPECT_FALSE(WindowsBase::Contain(w->Id));  // the balloon is not registered
    w->Dispose();
  }
}

}  // namespace
