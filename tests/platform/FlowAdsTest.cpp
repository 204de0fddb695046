/*
 * Drives a FlowAds banner through Init, ShowFlowAds, HideFlowAds and a tap, and checks when its
 * picture is visible and what it asks of the phone. Init makes a loader only when an app is named
 * and the network is up. The picture arrives over later frames, so the tests run Frames between
 * Init and a show that is expected to succeed. The configuration sits in static GameData fields,
 * which SetUp fills before the first banner and the tests change afterwards to imitate new
 * settings. The PhoneRecorder keeps the requests, so a tap is judged by the store page it asked
 * for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "content/templates/PopupTemplates.h"
#include "data/SavedDataFixture.h"
#include "display/CoordinateSystem.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/render/Png.h"
#include "engine/store/DataFolder.h"
#include "engine/web/Web.h"
#include "events/Event.h"
#include "platform/AndroidInterface.h"
#include "platform/FlowAds.h"
#include "platform/UHttp.h"

namespace {

// A banner in a scene, with the pictures of two apps in the cache (nothing is on the network:
// the picture host answers nowhere) and an Android bridge that records what it asks for.
class FlowAdsTest : public SavedDataFixture {
 protected:
  void SetUp() override {
    SavedDataFixture::SetUp();
    CoordinateSystem::Reset();
    engine::Web::Reset();
    engine::Web::Install(scene);
    engine::DataFolder::SetOverride(dir.File("data"));
    phone = std::make_shared<engine::PhoneRecorder>();
    engine::PhoneActivity::SetCurrent(phone);
    std::filesystem::create_directories(UHttp::GetLocalDataPath());
    for (const char* name : {"tidepool.png", "sunfield.png"}) {
      // A pixel takes four bytes, so this is 64 * 64 * 4 = 16384 bytes of value 128. The file is
      // named after the icon in the configuration plus ".png".
      std::vector<uint8_t> rgba(64 * 64 * 4, 128);
      ASSERT_TRUE(engine::Png::Write(UHttp::GetLocalDataPath() + name, 64, 64, rgba));
    }
    GameData::ImageServiceHost = "http://127.0.0.1:9/";
    GameData::flowtujian_icon = "tidepool";
    GameData::flowtui_appleId = "org.pairlink.tidepool";
    GameData::NetAvailable = 1;
    GameData::GameInterface = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
    banner = NewBanner();
  }
  void TearDown() override {
    scene.Clear();
    engine::Web::Reset();
    engine::DataFolder::Reset();
    CoordinateSystem::Reset();
    SavedDataFixture::TearDown();
  }
  // Makes a further banner from the same template while the static GameData and the stored
  // preferences stay, which is how a test can imitate a restart.
  FlowAds* NewBanner() {
    FlowAds* b = templates::FlowAds_link().Instantiate(nullptr)->GetComponent<FlowAds>();
    runner.Frame();  // Start hides the picture
    return b;
  }
  void Frames(int n = 4) {
    for (int i = 0; i < n; ++i) runner.Frame();
  }
  bool Shown() const { return banner->Image->activeInHierarchy(); }
  // Counts the mouse-up handlers on the button. An event with no entry in the table counts as 0.
  int Listeners() const {
    auto& table = banner->ImageButton->Listners();
    auto it = table.find(EventDispatcher::NameKey(Event::EVENT_MOUSE_UP));
    return it == table.end() ? 0 : static_cast<int>(it->second.size());
  }
  int StoreRequests() const {
    int n = 0;
    // The comparison adds 1 for a store request and 0 for a request of another name.
    for (const auto& r : phone->requests) n += r.name == "OpenGooglePlay";
    return n;
  }

  TempFolder dir;
  // The runner is built from the scene, so the scene has to be declared before it.
  engine::Scene scene;
  engine::HeadlessRunner runner{scene};
  std::shared_ptr<engine::PhoneRecorder> phone;
  FlowAds* banner = nullptr;
};

TEST_F(FlowAdsTest, WithNoAppConfiguredOrNoNetworkNoLoaderIsMade) {
  struct Case {
    const char* name;
    std::string icon, app;
    int net;
  } cases[] = {{"no icon", "", "org.a", 1},
               {"no app", "tidepool", "", 1},
               {"no network", "tidepool", "org.a", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::flowtujian_icon = c.icon;
    GameData::flowtui_appleId = c.app;
    GameData::NetAvailable = c.net;
    FlowAds* b = NewBanner();
    b->Init();
    // ShowFlowAds can make the loader by itself, as the next test shows, so it has to be refused
    // here as well as Init.
    b->ShowFlowAds(60, 40);
    Frames();
    EXPECT_FALSE(b->Http);
    EXPECT_FALSE(b->loadAds);
    EXPECT_FALSE(b->Image->activeInHierarchy());
  }
}

TEST_F(FlowAdsTest, TheNetworkComingBackMakesTheLoaderAndALaterShowShowsIt) {
  GameData::NetAvailable = 0;
  banner->Init();
  EXPECT_FALSE(banner->Http);
  GameData::NetAvailable = 1;
  // This show only starts the loading. It does not show the picture once that is in, so a second
  // call is needed after the frames.
  banner->ShowFlowAds(60, 40);
  EXPECT_TRUE(banner->Http);
  EXPECT_FALSE(Shown()) << "the picture is not in yet";
  Frames();
  ASSERT_TRUE(banner->loadAds);
  banner->ShowFlowAds(60, 40);
  EXPECT_TRUE(Shown());
  // The position is given in pixels from the top left of a 480 by 800 screen and becomes units of
  // 100 pixels around its centre: x 60 gives -1.8 and y 40 gives 3.6.
  EXPECT_NEAR(banner->gameObject().position().x, (60 - 240) / 100.0f, 1e-4);
  EXPECT_NEAR(banner->gameObject().position().y, (400 - 40) / 100.0f, 1e-4);
  EXPECT_EQ(banner->Image->renderer()->sortingLayer, "FlowAd");
}

TEST_F(FlowAdsTest, ShowingTwiceAddsOneListenerAndAHiddenBannerTakesNoTouches) {
  banner->Init();
  Frames();
  banner->ShowFlowAds(60, 40);
  // The second show moves the banner without a hide in between. A second listener here would make
  // one tap count twice.
  banner->ShowFlowAds(60, 110);
  EXPECT_EQ(Listeners(), 1);
  banner->HideFlowAds();
  EXPECT_EQ(Listeners(), 0);
  EXPECT_FALSE(banner->ImageButton->gameObject().activeInHierarchy());
  engine::Vec3 at = banner->gameObject().position();
  runner.Tap({at.x, at.y});
  Frames();
  EXPECT_EQ(StoreRequests(), 0);
}

TEST_F(FlowAdsTest, ATapOpensTheStorePageAndTheAppStaysAwayUntilAnotherIsNamed) {
  banner->Init();
  Frames();
  banner->ShowFlowAds(60, 40);
  engine::Vec3 at = banner->ImageButton->gameObject().position();
  runner.Tap({at.x, at.y});
  Frames();
  ASSERT_EQ(StoreRequests(), 1);
  EXPECT_EQ(phone->requests.back().value, "org.pairlink.tidepool");
  EXPECT_FALSE(Shown());
  // The mark is stored under the app id plus "_flowtui", so it refuses this one app and leaves
  // others free.
  EXPECT_EQ(engine::PrefStore::Current().GetInt("org.pairlink.tidepool_flowtui"), 1);

  // A restart: the same app is refused, another one is shown.
  FlowAds* again = NewBanner();
  again->Init();
  EXPECT_FALSE(again->Http);
  GameData::flowtujian_icon = "sunfield";
  GameData::flowtui_appleId = "org.pairlink.sunfield";
  again->Init();
  Frames();
  EXPECT_TRUE(again->loadAds);
}

TEST_F(FlowAdsTest, ANewAppInTheConfigurationReloadsThePictureBeforeTheBannerShows) {
  banner->Init();
  Frames();
  banner->ShowFlowAds(60, 40);
  banner->HideFlowAds();
  GameData::flowtujian_icon = "sunfield";
  GameData::flowtui_appleId = "org.pairlink.sunfield";
  // The app id no longer matches the loaded picture, so this call starts a reload instead of
  // showing. The picture appears with the show after the frames.
  banner->ShowFlowAds(60, 40);
  EXPECT_FALSE(Shown()) << "the old app's picture is not shown for the new app";
  Frames();
  EXPECT_EQ(banner->loadedFor(), "org.pairlink.sunfield");
  banner->ShowFlowAds(60, 40);
  ASSERT_TRUE(Shown());
  engine::Vec3 at = banner->ImageButton->gameObject().position();
  runner.Tap({at.x, at.y});
  Frames();
  ASSERT_EQ(StoreRequests(), 1);
  EXPECT_EQ(phone->requests.back().value, "org.pairlink.sunfield");
}

}  // namespace
