/*
 * Checks that the iPhone bridge sends nothing to the phone recorder and shows its work only
 * through game state and log lines. GameData's static calls go through GameData::GameInterface,
 * which SetUp points at the bridge, while other calls are made on the bridge directly. Submitting
 * a score depends on a GameCenter holder, which exists only after GiveLeaderboard sets the
 * template and runs init. Log::Take hands over the lines gathered so far, so each check sees just
 * the lines since the last one.
 */
#include <gtest/gtest.h>

#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "platform/GameCenter.h"
#include "platform/IphoneInterface.h"

namespace {

class IphoneBridgeTest : public SavedDataFixture {
 protected:
  void SetUp() override {
    SavedDataFixture::SetUp();
    GameData::Platform = GameConfig::IPHONE;
    recorder = std::make_shared<engine::PhoneRecorder>();
    engine::PhoneActivity::SetCurrent(recorder);
    GameData::InitAry();
    bridge = scene.Create("IpInterface")->AddComponent<IphoneInterface>();
    GameData::GameInterface = bridge;
  }
  void TearDown() override {
    scene.Clear();
    SavedDataFixture::TearDown();
  }
  // The template has to be set before init, because init makes the holder from it. Without a
  // template init leaves GameCenterObj empty.
  void GiveLeaderboard() {
    bridge->GameCenter_link =
        engine::Template("GameCenter", [](engine::Scene& s, engine::SceneObject* parent) {
          engine::SceneObject* obj = s.Create("GameCenter", parent);
          obj->AddComponent<GameCenter>();
          return obj;
        });
    bridge->init();
  }
  engine::Scene scene;
  IphoneInterface* bridge = nullptr;
  std::shared_ptr<engine::PhoneRecorder> recorder;
};

TEST_F(IphoneBridgeTest, SubmitNeedsTheLeaderboardHolder) {
  bridge->init();  // no template set: no holder
  EXPECT_FALSE(bridge->GameCenterObj);
  // The score is saved without a holder, so it must not be recorded as submitted. The same 600 is
  // sent again below and is then accepted.
  GameData::saveHighSore(0, 600, true);
  EXPECT_EQ(GameData::SubmitHighScore[0], 0);
  EXPECT_FALSE(GameData::CanSubmitToServer[0]);

  GiveLeaderboard();
  ASSERT_TRUE(bridge->GameCenterObj);
  EXPECT_EQ(bridge->GameCenterObj->parent(), &bridge->gameObject());
  GameData::saveHighSore(0, 600, true);
  EXPECT_EQ(GameData::SubmitHighScore[0], 600);
  EXPECT_TRUE(GameData::CanSubmitToServer[0]);
  EXPECT_TRUE(recorder->requests.empty()) << "the iPhone side calls nothing on the phone";
}

TEST_F(IphoneBridgeTest, NothingReachesThePhone) {
  GiveLeaderboard();
  GameData::ShowLeaderBoard();
  GameData::ShowMoreGame();
  GameData::HideAd();
  GameData::ShowAd();
  GameData::ShowWindows("t", "c");
  // Twenty calls in a row would also reveal a request that goes out on only some of them.
  for (int i = 0; i < 20; ++i) GameData::ShowInterstitial();
  bridge->ShowFeedBack();
  bridge->ShowFaceBook();
  bridge->TostMessage("x");
  EXPECT_TRUE(recorder->requests.empty());
  EXPECT_TRUE(engine::Log::Take().empty()) << "no log lines unless debugging";
}

TEST_F(IphoneBridgeTest, StorePagesNeedRealIds) {
  struct Case {
    // Ids of up to five characters are refused here and one of six is taken. An accepted id logs
    // one line for each of the two calls, hence 2 lines or 0.
    const char* id;
    bool acts;
  } cases[] = {{"", false}, {"12345", false}, {"123456", true}, {"id987654321", true}};
  for (const Case& c : cases) {
    GameData::RateAppId = c.id;
    bridge->OpenRatePage();
    bridge->OpenAppleAppPage(c.id);
    EXPECT_EQ(engine::Log::Take().size(), c.acts ? 2u : 0u) << '"' << c.id << '"';
  }
  GameData::IsDebug = true;
  // The debug line is written even for an id that is too short, but no second line follows it.
  bridge->OpenAppleAppPage("123");
  EXPECT_EQ(engine::Log::Take(), std::vector<std::string>{"OpenAppleAppPage===123"});
}

TEST_F(IphoneBridgeTest, DebugLines) {
  GameData::IsDebug = true;
  GameData::FeedBackUrl = "https://c.test/";
  GameData::FaceBookUrl = "https://s.test/";
  bridge->ShowMoreGame();
  bridge->ShowFeedBack();
  bridge->ShowFaceBook();
  bridge->SaveScoreData("1|2");
  EXPECT_EQ(engine::Log::Take(),
            (std::vector<std::string>{"ShowMoreGame", "openWebUrl==https://c.test/",
                                      "openWebUrl==https://s.test/", "1|2"}));
}

}  // namespace
