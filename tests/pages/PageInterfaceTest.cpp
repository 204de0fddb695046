/*
 * Checks when a page offers its rating and recommendation popups and what the player's answer
 * changes. The fixture opens the menu with conditions that let both offers through; a case then
 * alters one or more of them and calls the page directly. A popup is counted by its log line, and
 * time passes by moving the fixture's local time, so the intervals need no real waiting. Interval
 * stamps and the marks that end an offer are read back from the preference store.
 */
#include <gtest/gtest.h>

#include "PageSceneFixture.h"
#include "pages/MenuPage.h"

namespace {

// The popup offers of a page on screen, with every condition met unless a case changes it.
class PopupOffers : public PageScene {
 protected:
  void SetUp() override {
    PageScene::SetUp();
    // Stored before Start, because the menu already opens during the frames that Start runs.
    engine::PrefStore::Current().SetInt("LastTimes", publicMethods::GetTimes());  // no sign-in
    Start();
    page_ = pageAs<MenuPage>();
    engine::Log::Take();
    GameData::Platform = GameConfig::IPHONE;
    GameData::NetAvailable = 1;
    GameData::tuijian_Rate = 10;
    GameData::RateAppId = "id123456789";
    GameData::Rated = 0;
    GameData::tujian_icon = "icon.png";
    GameData::tujian_appId = "com.example.other";
  }
  void Later(int seconds) { localTime.tm_sec += seconds; }
  // The closing space keeps a dialog's name from matching a longer one that begins the same way.
  int Shown(const std::string& dialog) const { return LogCount("PopUp " + dialog + " "); }

  PageInterface* page_ = nullptr;
};

TEST_F(PopupOffers, ARateOfZeroNeverOffersEither) {
  GameData::tuijian_Rate = 0;
  for (int i = 0; i < 20; ++i) {
    page_->ShowPopUpRate(false);
    page_->showTuijianApp(false);
    // Twice the 10000 s rating interval, so the interval cannot be what holds the prompt back.
    Later(20000);
  }
  EXPECT_EQ(Shown("rate") + Shown("tuijian"), 0);
}

TEST_F(PopupOffers, TheRatingPromptShowsOncePerIntervalOnIphoneOnly) {
  page_->ShowPopUpRate(false);
  EXPECT_EQ(Shown("rate"), 1);
  EXPECT_EQ(engine::PrefStore::Current().GetInt("LastPopRateTimes"), publicMethods::GetTimes());
  page_->PopUpCloseHandle(WindowResult::Close);
  Later(9999);
  page_->ShowPopUpRate(false);
  EXPECT_EQ(Shown("rate"), 1) << "within 10000 s even after a close";
  // 9999 + 1 = 10000 s since the stamp: reaching the interval exactly is enough.
  Later(1);
  page_->ShowPopUpRate(false);
  EXPECT_EQ(Shown("rate"), 2);

  GameData::Platform = GameConfig::ANDROID;
  Later(20000);
  page_->ShowPopUpRate(false);
  EXPECT_EQ(Shown("rate"), 2);
}

struct Refusal {
  const char* name;
  std::function<void()> change;
};

class RecommendationRefused : public PopupOffers, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RecommendationRefused, ShowsNothingAndStoresNoStamp) {
  GetParam().change();
  page_->showTuijianApp(false);
  EXPECT_EQ(Shown("tuijian"), 0);
  // A stamp left by a refused offer would hold back the next one.
  EXPECT_FALSE(engine::PrefStore::Current().HasKey("LastPopTuiTimes"));
}

// The viewed case stores its mark under the app id followed by _tui, the key that a View answer
// writes.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RecommendationRefused,
    ::testing::Values(
        Refusal{"emptyIcon", [] { GameData::tujian_icon.clear(); }},
        Refusal{"noApp", [] { GameData::tujian_appId.clear(); }},
        Refusal{"noNetwork", [] { GameData::NetAvailable = 0; }},
        Refusal{"viewed", [] { engine::PrefStore::Current().SetInt("com.example.other_tui", 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupOffers, TheRecommendationShowsOnAndroidToo) {
  GameData::Platform = GameConfig::ANDROID;
  page_->showTuijianApp(false);
  EXPECT_EQ(Shown("tuijian"), 1);
}

TEST_F(PopupOffers, NoLikeThanksAtOnceAndEndsTheRatingPrompts) {
  page_->ShowPopUpRate(false);
  page_->PopUpCloseHandle(WindowResult::NoLike);
  EXPECT_EQ(Shown("thanks"), 1);
  EXPECT_EQ(GameData::Rated, 1);
  EXPECT_EQ(engine::PrefStore::Current().GetInt("Rated"), 1);
  page_->PopUpCloseHandle(WindowResult::Close);
  // Five rating intervals, so it is the Rated mark that keeps the prompt away.
  Later(50000);
  page_->ShowPopUpRate(false);
  EXPECT_EQ(Shown("rate"), 1);
}

TEST_F(PopupOffers, ViewingTheRecommendedAppMarksItAndOpensItsStorePage) {
  GameData::Platform = GameConfig::ANDROID;
  phone->requests.clear();
  EXPECT_TRUE(page_->enableTuijian());
  page_->PopUpCloseHandle(WindowResult::View);
  EXPECT_EQ(engine::PrefStore::Current().GetInt("com.example.other_tui"), 1);
  EXPECT_FALSE(page_->enableTuijian());
  ASSERT_EQ(phone->requests.size(), 1u);
  EXPECT_EQ(phone->requests[0].name, "OpenGooglePlay");
  EXPECT_EQ(phone->requests[0].value, "com.example.other");
}

TEST_F(PopupOffers, AStampFromLastYearDoesNotBlockTheOffers) {
  localTime.tm_mon = 0;  // January, after a prompt in December
  // 12 * 2592000 + 20 * 86400 = 32832000 s lies ahead of the January time, and a stamp ahead of
  // now must not count as a recent one.
  engine::PrefStore::Current().SetInt("LastPopTuiTimes", 12 * 2592000 + 86400 * 20);
  page_->showTuijianApp(false);
  EXPECT_EQ(Shown("tuijian"), 1);
}

TEST_F(PopupOffers, DisposingThePageLetsGoOfTheController) {
  // The Ref does not keep the object alive: it must read as empty after the frame that follows
  // Dispose.
  engine::Ref<engine::SceneObject> object = &page_->gameObject();
  page_->Dispose();
  EXPECT_FALSE(page_->Control);
  runner.Frame();
  EXPECT_FALSE(object);
}

}  // namespace
