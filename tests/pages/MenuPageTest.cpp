/*
 * Checks what opening the menu page sets off: the daily sign-in reward, or a popup offer on a
 * later visit, and then where its buttons lead and how the bottom row is laid out. Tests write the
 * preferences before Start and read the effects from the gem count, the stored preferences, the
 * log, the sounds and the requests made to the phone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "PageSceneFixture.h"
#include "pages/HelpPage.h"
#include "pages/MenuPage.h"

namespace {

class MenuVisit : public PageScene {
 protected:
  // Offers that would always show: both popups are configured and paced long ago.
  void ConfigurePopups() {
    engine::PrefStore& prefs = engine::PrefStore::Current();
    prefs.SetInt("tuijian_Rate", 10);
    prefs.SetString("RateAppId", "id123456789");
    prefs.SetString("tujian_icon", "icon.png");
    prefs.SetString("tujian_appId", "com.example.other");
    GameData::NetAvailable = 1;
  }
  // Counts both popups together, since the tests leave open which of the two comes up.
  int Offers() const { return LogCount("PopUp rate") + LogCount("PopUp tuijian"); }
};

TEST_F(MenuVisit, TheSignInRewardOnTheLargestGemCountKeepsItThere) {
  // Adding a reward of 2 or 3 here would overflow an int, so the sum has to stop at the largest
  // value, both in memory and in the stored preference.
  engine::PrefStore::Current().SetInt("GemNum", INT_MAX);
  Start();
  EXPECT_EQ(GameConfig::GEMNUM, INT_MAX);
  EXPECT_EQ(engine::PrefStore::Current().GetInt("GemNum"), INT_MAX);
}

TEST_F(MenuVisit, FirstStartOfTheDayPaysTheSignInRewardAndOffersNoPopup) {
  GameData::Platform = GameConfig::IPHONE;
  ConfigurePopups();
  engine::PrefStore::Current().SetInt("GemNum", 4);
  Start();
  const int reward = GameConfig::SignInGemNum;
  // The amount varies between runs, so the checks below are worked out from it: 4 gems become 6 or
  // 7.
  ASSERT_TRUE(reward == 2 || reward == 3);
  EXPECT_EQ(GameConfig::GEMNUM, 4 + reward);
  EXPECT_EQ(engine::PrefStore::Current().GetInt("GemNum"), 4 + reward);
  EXPECT_TRUE(GameConfig::GemChange);
  EXPECT_TRUE(GameData::LogSign);
  EXPECT_EQ(LogCount("Pop Windows SignInGemNum===" + std::to_string(reward)), 1);
  EXPECT_EQ(RecordingIphone::Requests(),
            std::vector<std::string>{"ShowWindows:signin:Today'is First Login,Got " +
                                     std::to_string(reward) + " Gems!!"});
  EXPECT_EQ(Offers(), 0);
  // No popup time is stored either, so the visit that pays the reward does not use up the popups'
  // turn.
  EXPECT_FALSE(engine::PrefStore::Current().HasKey("LastPopRateTimes"));
  EXPECT_FALSE(engine::PrefStore::Current().HasKey("LastPopTuiTimes"));

  // Back on the menu later in the run: no second reward, one of the two popups instead.
  Tap(pageAs<MenuPage>()->HelpButton);
  FinishSlide();
  Tap(pageAs<HelpPage>()->Back);
  FinishSlide();
  ASSERT_NE(pageAs<MenuPage>(), nullptr);
  EXPECT_EQ(GameConfig::GEMNUM, 4 + reward);
  EXPECT_EQ(RecordingIphone::Requests().size(), 1u);
  // The log is counted from the start of the test, so 1 means this visit offered one popup and not
  // both.
  EXPECT_EQ(Offers(), 1);
}

TEST_F(MenuVisit, AndroidSignInWindowGoesToThePhone) {
  Start();
  std::vector<engine::PhoneActivity::Request> windows;
  for (const auto& r : phone->requests)
    if (r.name == "ShowWindows") windows.push_back(r);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].value,
            "Today'is First Login,Got " + std::to_string(GameConfig::SignInGemNum) + " Gems!!");
}

TEST_F(MenuVisit, NoRewardWithinTheSameDay) {
  // A last time just behind the present one counts as the same day, so the 4 stored gems stay as
  // they are.
  engine::PrefStore::Current().SetInt("LastTimes", publicMethods::GetTimes() - 100);
  engine::PrefStore::Current().SetInt("GemNum", 4);
  Start();
  EXPECT_EQ(GameConfig::GEMNUM, 4);
  EXPECT_EQ(LogCount("Pop Windows SignInGemNum"), 0);
  EXPECT_FALSE(GameConfig::GemChange);
}

TEST_F(MenuVisit, ButtonsSoundAndLeadWhereTheySay) {
  Start();
  MenuPage* menu = pageAs<MenuPage>();
  // Start-up leaves sounds and requests of its own; with both emptied, the single entries below
  // come from the tap.
  engine::Audio::TakePlays();
  phone->requests.clear();
  Tap(menu->RankButton);
  ASSERT_EQ(phone->requests.size(), 1u);
  EXPECT_EQ(phone->requests[0].name, "ShowLeaderBoard");
  ASSERT_EQ(engine::Audio::PeekPlays().size(), 1u);
  EXPECT_EQ(engine::Audio::PeekPlays()[0].number, GameConfig::ButtonClip);
  // The ranking opens on the phone's side, so the controller stays on the menu.
  EXPECT_EQ(GameControl::GAME_STATE, GameControl::MENU_INDEX);
}

// The bottom row: with the feedback and social buttons hidden, the two switches stand evenly
// round the middle of a short bar; with them shown, all four stand evenly on the long bar.
class SwitchRow : public MenuVisit, public ::testing::WithParamInterface<int> {};

TEST_P(SwitchRow, ClosesUpOnAShortBarWithoutTheFeedbackButtons) {
  const int ads = GetParam();
  engine::PrefStore::Current().SetInt("InAdShow", ads);
  Start();
  MenuPage* menu = pageAs<MenuPage>();
  engine::SceneObject* row = menu->ButtonIcon.get();
  ASSERT_NE(row, nullptr);
  std::vector<float> xs;
  // Listed from left to right, which the checks on the ends and the gaps rely on; hidden buttons
  // are left out.
  for (GameButton* b : {menu->MusicButton.get(), menu->SoundButton.get(), menu->FeedBackBtn.get(),
                        menu->FaceBookBtn.get()})
    if (b->gameObject().activeSelf()) xs.push_back(b->gameObject().localPosition().x);
  ASSERT_EQ(xs.size(), ads ? 4u : 2u);
  // With a spacing of 1, two buttons stand at -0.5 and 0.5, and four run from -1.5 to 1.5.
  EXPECT_NEAR(xs.front(), -xs.back(), 1e-5);
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 1, 1e-5);
  // Exactly one of the two bars is drawn for either setting.
  EXPECT_EQ(row->Find("Bar")->activeSelf(), ads == 1);
  EXPECT_EQ(row->Find("ShortBar")->activeSelf(), ads == 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, SwitchRow, ::testing::Values(0, 1),
                         [](const auto& info) { return "InAdShow" + std::to_string(info.param); });

}  // namespace
