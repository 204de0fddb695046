/*
 * Runs the menu, help and high-score pages in the built game scene and checks their buttons,
 * switches, layout and screen fit. Most tests call Start, move with GoToPage or a tap, and let the
 * slide finish before they look at the new page. The music and sound switches live in GameData, so
 * their state has to follow the player across pages. The layout test alone works on a page made
 * directly from its template, without the scene start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PageSceneFixture.h"
#include "display/GameScoreScript.h"
#include "engine/render/Renderer.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "pages/MenuPage.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"

namespace {

using Pages = PageScene;

// The page buttons of the kind that are in every page.
template <class P>
std::vector<engine::Ref<GameButton>> FeedbackButtons(P* page) {
  // The order matters: the tap test expects the feedback request first and the FaceBook request
  // second.
  return {page->FeedBackBtn, page->FaceBookBtn};
}

struct Visit {
  const char* name;
  int index;
};
// The index is what GoToPage takes, and the name becomes the suffix of the test's name.
const Visit kVisits[] = {{"menu", 1}, {"help", 3}, {"high", 4}};

class EveryPage : public PageScene, public ::testing::WithParamInterface<Visit> {
 protected:
  // Shows the page of the case (the menu needs no change).
  void Show() {
    Start();
    // Start already leaves the menu on screen. For another page the slide must end first, because
    // pageAs looks at the controller's current page.
    if (GetParam().index != GameControl::MENU_INDEX) {
      control->GoToPage(GetParam().index, nullptr);
      FinishSlide();
    }
  }
  // pageAs gives null when the current page has no component of that type, so the first match
  // decides. The last line relies on the page being the high-score one.
  std::vector<engine::Ref<GameButton>> Feedback() {
    if (auto* p = pageAs<MenuPage>()) return FeedbackButtons(p);
    if (auto* p = pageAs<HelpPage>()) return FeedbackButtons(p);
    return FeedbackButtons(pageAs<HighPage>());
  }
};

TEST_P(EveryPage, FeedbackButtonsAreHiddenWithoutInAppAds) {
  Show();
  for (const auto& b : Feedback()) {
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->gameObject().activeInHierarchy()) << b->gameObject().name();
  }
}

TEST_P(EveryPage, FeedbackButtonsOpenThePhonePages) {
  // Stored before Show, so the setting is there from the first frame of the scene.
  engine::PrefStore::Current().SetInt("InAdShow", 1);
  Show();
  // Requests sent during start-up are dropped, so the two counted below come from the taps alone.
  phone->requests.clear();
  for (const auto& b : Feedback()) {
    ASSERT_TRUE(b->gameObject().activeInHierarchy());
    Tap(b);
  }
  ASSERT_EQ(phone->requests.size(), 2u);
  EXPECT_EQ(phone->requests[0].name, "FeedBack");
  EXPECT_EQ(phone->requests[1].name, "FaceBook");
}

INSTANTIATE_TEST_SUITE_P(Pages, EveryPage, ::testing::ValuesIn(kVisits),
                         [](const auto& info) { return std::string(info.param.name); });

// One object of a page and how far up Adaptation must move it for clip_height 0.5.
struct Move {
  // Found by name at any depth below the page's root. An up of 0 means the object must stay where
  // it is.
  const char* object;
  float up;
};

// The page is held as a function, so its template is made when the test runs and not while the
// static test parameters are set up.
struct FitCase {
  const char* name;
  std::function<engine::Template()> page;
  std::vector<Move> moves;
};

class Fitting : public PageScene, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, MovesTheControlsUpByMultiplesOfTheClip) {
  const FitCase& c = GetParam();
  engine::SceneObject* root = c.page().Instantiate(nullptr);
  // Heights are noted before the clip is set, and only the difference is compared, so the cases do
  // not depend on where the templates place things.
  std::vector<float> before;
  for (const Move& m : c.moves) {
    engine::SceneObject* o = root->FindDeep(m.object);
    ASSERT_NE(o, nullptr) << m.object;
    before.push_back(o->localPosition().y);
  }
  // With a clip of 0.5 the expected moves are fractions or multiples of it: 0.75 is one and a half
  // clips, 1.0 is two, and 0.5 / 3 is a third.
  ScreenAdaptation::clip_height = 0.5f;
  // The root carries one of the three page types, so the other two lookups give null and are
  // passed over.
  auto adapt = [&] {
    if (auto* p = root->GetComponent<MenuPage>()) p->Adaptation();
    if (auto* p = root->GetComponent<HelpPage>()) p->Adaptation();
    if (auto* p = root->GetComponent<HighPage>()) p->Adaptation();
  };
  adapt();
  adapt();  // the guard keeps a second call from moving anything again
  for (size_t i = 0; i < c.moves.size(); ++i)
    EXPECT_NEAR(root->FindDeep(c.moves[i].object)->localPosition().y - before[i], c.moves[i].up,
                1e-5)
        << c.moves[i].object;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Fitting,
    ::testing::Values(
        FitCase{"menu",
                [] { return templates::MenuPageTemplate(); },
                {{"Icon_Anim", 0.5f / 3},
                 {"PlayButton", 0.75f},
                 {"RankButton", 0.75f},
                 {"HelpButton", 0.75f},
                 {"HighButton", 0.75f},
                 {"ButtonIcon", 1.0f},
                 {"Background", 0}}},
        FitCase{"help",
                [] { return templates::HelpPageTemplate(); },
                {{"Play", 0.75f}, {"Back", 0.75f}, {"Msg", 0.5f}, {"MusicButton", 0}}},
        FitCase{"high",
                [] { return templates::HighPageTemplate(); },
                {{"Play", 0.75f}, {"Back", 0.75f}, {"Rank", 0.75f}, {"MusicButton", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch is turned off on the help page, seen on the high-score and menu pages, and turned on
// again from the menu. Each new page must show the shared state on arrival, not just the page
// where the tap was made. The sound cross is checked beside it to show that the two switches stay
// apart.
TEST_F(Pages, TheMusicCrossFollowsTheSwitchFromPageToPage) {
  Start();
  MenuPage* menu = pageAs<MenuPage>();
  EXPECT_FALSE(menu->MusicX->activeSelf());
  control->GoToPage(GameControl::HELP_INDEX, nullptr);
  FinishSlide();
  Tap(pageAs<HelpPage>()->MusicButton);
  EXPECT_FALSE(GameData::music);
  EXPECT_TRUE(pageAs<HelpPage>()->MusicX->activeSelf());
  EXPECT_FALSE(pageAs<HelpPage>()->MusicButton->gameObject().Find("Icon")->activeSelf())
      << "the crossed note stands in for the plain one";
  EXPECT_FALSE(pageAs<HelpPage>()->SoundX->activeSelf());
  EXPECT_TRUE(control->Music->audio()->mute());

  control->GoToPage(GameControl::HIGH_INDEX, nullptr);
  FinishSlide();
  EXPECT_TRUE(pageAs<HighPage>()->MusicX->activeSelf());
  EXPECT_FALSE(pageAs<HighPage>()->SoundX->activeSelf());
  control->BackToPage(GameControl::MENU_INDEX, nullptr);
  FinishSlide();
  EXPECT_TRUE(pageAs<MenuPage>()->MusicX->activeSelf());

  Tap(pageAs<MenuPage>()->MusicButton);
  EXPECT_TRUE(GameData::music);
  EXPECT_FALSE(pageAs<MenuPage>()->MusicX->activeSelf());
  EXPECT_TRUE(pageAs<MenuPage>()->MusicButton->gameObject().Find("Icon")->activeSelf());
  EXPECT_FALSE(control->Music->audio()->mute());
}

TEST_F(Pages, TheSoundSwitchMutesTheEffects) {
  Start();
  Tap(pageAs<MenuPage>()->SoundButton);
  EXPECT_FALSE(GameData::sound);
  EXPECT_TRUE(pageAs<MenuPage>()->SoundX->activeSelf());
  EXPECT_TRUE(control->Sound->audio()->mute());
}

TEST_F(Pages, TheHighScorePageShowsTheBestScoreEvenWhenOnlyStored) {
  Start();
  // The stored 45210 is above the 120 in memory, so the page has to consult the store and not just
  // the array.
  GameData::HIGHSCORE[0] = 120;
  engine::PrefStore::Current().SetInt("HIGHSCORES_0", 45210);
  control->GoToPage(GameControl::HIGH_INDEX, nullptr);
  FinishSlide();
  EXPECT_EQ(pageAs<HighPage>()->HighScoreTxt->crrrentScore, 45210);
}

TEST_F(Pages, HelpAndHighScorePlayAndBackButtons) {
  Start();
  control->GoToPage(GameControl::HIGH_INDEX, nullptr);
  FinishSlide();
  Tap(pageAs<HighPage>()->Play);
  // Play leads to the game screen, which in this fixture is a bare page, so only the state index
  // is checked.
  FinishSlide();
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAIN_INDEX);
  control->BackChangePage("menu", nullptr);
  FinishSlide();
  Tap(pageAs<MenuPage>()->HelpButton);
  FinishSlide();
  Tap(pageAs<HelpPage>()->Play);
  FinishSlide();
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MAIN_INDEX);
}

struct Screen {
  int width, height;
};

class ScreenShapes : public PageScene, public ::testing::WithParamInterface<Screen> {};

// Every button of every page lies fully inside what the camera shows, on every screen shape;
// each page is also written to a picture for a look.
TEST_P(ScreenShapes, EveryButtonIsOnScreen) {
  // The button setting is turned on before Start so that the feedback buttons take part in the
  // check too.
  const Screen s = GetParam();
  engine::PrefStore::Current().SetInt("InAdShow", 1);
  Start(s.width, s.height);
  engine::Renderer renderer(s.width, s.height);
  std::filesystem::create_directories("/tmp/pages-shots");
  for (int index : {GameControl::MENU_INDEX, GameControl::HELP_INDEX, GameControl::HIGH_INDEX}) {
    // The menu is already on screen after Start, so the first round makes no page change.
    if (index != GameControl::GAME_STATE) {
      control->GoToPage(index, nullptr);
      FinishSlide();
    }
    const engine::Camera& cam = scene.camera();
    // The orthographic size is half the visible height. At 480x800 the aspect is 0.6, so half the
    // width is 0.6 times that size.
    const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
    std::vector<GameButton*> buttons;
    page()->GetComponentsInChildren(buttons);
    // Stops the test if the page has too few buttons, since a loop over an empty list would pass
    // without checking anything.
    ASSERT_GE(buttons.size(), 6u);
    for (GameButton* b : buttons) {
      const engine::SceneObject& o = b->gameObject();
      engine::Vec3 p = o.position();
      // The collider's size is taken as the touch area, centred on the object's position. The
      // small tolerance below allows for float rounding at the edge.
      engine::Vec2 half = o.collider()->size * 0.5f;
      EXPECT_GE(p.x - half.x, cam.position.x - halfW - 1e-4f) << o.name();
      EXPECT_LE(p.x + half.x, cam.position.x + halfW + 1e-4f) << o.name();
      EXPECT_GE(p.y - half.y, cam.position.y - halfH - 1e-4f) << o.name();
      EXPECT_LE(p.y + half.y, cam.position.y + halfH + 1e-4f) << o.name();
    }
    renderer.Draw(scene);
    const std::string path = "/tmp/pages-shots/page" + std::to_string(index) + "_" +
                             std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
    EXPECT_TRUE(renderer.SaveScreenshot(path));
  }
}

// The width to height ratios are 0.6, 0.5625, 0.75 and 0.64, so both narrower and wider screens
// than the default 480x800 are tried.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Screen{480, 800}, Screen{720, 1280}, Screen{768, 1024},
                                           Screen{640, 1000}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
