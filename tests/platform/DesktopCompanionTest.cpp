/*
 * Checks how requests meant for a phone are answered on a desktop: a name and a value become a
 * toast, an address for the opener, a log line or a network state. Many cases send the request
 * straight to the companion; others go through the Android bridge, which reaches it as the current
 * phone activity. Toast, log, settings and clock are static and shared, so the order of setting,
 * sending and reading matters within a case. The later cases cover the start-up of the desktop
 * services and the tag that stands for the device's key in page addresses.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/TempFolder.h"
#include "data/GameData.h"
#include "data/GameSettings.h"
#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "engine/core/Sha256.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/platform/DesktopCompanion.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/Device.h"
#include "engine/store/DataFolder.h"
#include "platform/AndroidInterface.h"

using engine::DesktopCompanion;
using engine::Overlay;

namespace {

// Installs a companion whose opener notes addresses in opened instead of starting a browser. The
// opener captures the fixture, so this companion must not be asked to open a page once the test is
// over.
class DesktopCompanionTest : public SavedDataFixture {
 protected:
  void SetUp() override {
    SavedDataFixture::SetUp();
    GameSettings::RegisterDefaults();
    DesktopCompanion::Options options;
    options.opener = [this](const std::string& url) { opened.push_back(url); };
    companion = std::make_shared<DesktopCompanion>(options);
    engine::PhoneActivity::SetCurrent(companion);
  }
  std::shared_ptr<DesktopCompanion> companion;
  std::vector<std::string> opened;
};

TEST_F(DesktopCompanionTest, MessagesBecomeAToastThatGoesAway) {
  for (const char* name : {"ShowWindows", "TostMessage"}) {
    // Gives the second name an empty overlay, so its toast cannot be mistaken for the first one's.
    Overlay::Reset();
    companion->onEvent(name, "You got 3 gems");
    EXPECT_EQ(Overlay::ToastText(), "You got 3 gems") << name;
    EXPECT_NEAR(Overlay::ToastRemaining(), 3.5, 1e-9) << name;
    // After 3.0 of the 3.5 s the text is still up. The next 0.5 s reaches the limit exactly, and
    // the toast must be gone at that moment, not just after it.
    engine::Clock::Advance(3.0);
    EXPECT_EQ(Overlay::ToastText(), "You got 3 gems") << name;
    engine::Clock::Advance(0.5);
    EXPECT_EQ(Overlay::ToastText(), "") << name;
    EXPECT_EQ(Overlay::ToastRemaining(), 0) << name;
  }
}

TEST_F(DesktopCompanionTest, AToastReplacesTheOneOnScreen) {
  companion->onEvent("TostMessage", "first");
  // Leaves 1.5 s on the first toast. The second one neither waits for that time nor inherits it,
  // but starts with its own full 3.5 s.
  engine::Clock::Advance(2.0);
  companion->onEvent("TostMessage", "second");
  EXPECT_EQ(Overlay::ToastText(), "second");
  EXPECT_NEAR(Overlay::ToastRemaining(), 3.5, 1e-9);
}

TEST_F(DesktopCompanionTest, PagesOpenAtTheConfiguredAddresses) {
  engine::Settings::Set(GameSettings::kFeedBackUrl, "https://maker.test/contact");
  engine::Device::SetScreenSize(768, 1024);
  // The value counts only for OpenGooglePlay, where it is appended to the store address with its
  // reserved characters percent-encoded, so that "a b&c" becomes a%20b%26c and cannot start a new
  // query field. For the other names the address comes from the setting alone, whatever value is
  // sent.
  struct Case {
    const char* name;
    const char* value;
    std::string want;
  } cases[] = {
      // The feedback page learns the screen's size.
      {"FeedBack", "quor", "https://maker.test/contact?screen=768x1024"},
      {"FaceBook", "quor", GameSettings::BuiltIn(GameSettings::kFaceBookUrl)},
      {"MoreGame", "quor", GameSettings::BuiltIn(GameSettings::kMoreGamesUrl)},
      {"ShowLeaderBoard", "", "http://127.0.0.1:7538/leaderboard"},
      {"OpenGooglePlay", "com.maker.other",
       GameSettings::BuiltIn(GameSettings::kStorePageUrl) + "com.maker.other"},
      {"OpenGooglePlay", "a b&c=d/e?f#g%",
       GameSettings::BuiltIn(GameSettings::kStorePageUrl) + "a%20b%26c%3Dd%2Fe%3Ff%23g%25"},
  };
  for (const Case& c : cases) {
    opened.clear();
    companion->onEvent(c.name, c.value);
    EXPECT_EQ(opened, std::vector<std::string>{c.want}) << c.name << " " << c.value;
  }
}

TEST_F(DesktopCompanionTest, OnlyWebAddressesAreOpened) {
  // Other schemes, a bare path, text that looks like a command option, and web addresses holding a
  // space or a line break are all turned down: the opener is not called and one log line says so.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm",
                          "-e something", "https://a.test/x y", "https://a.test/\n"}) {
    engine::Settings::Set(GameSettings::kMoreGamesUrl, bad);
    companion->onEvent("MoreGame", "quor");
    EXPECT_TRUE(opened.empty()) << bad;
    // Take also empties the log, so the next address is judged by its own single line.
    auto lines = engine::Log::Take();
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
  }
  // An empty setting opens nothing either, and still leaves one line in the log.
  engine::Settings::Set(GameSettings::kMoreGamesUrl, "");
  companion->onEvent("MoreGame", "quor");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(engine::Log::Take().size(), 1u);
}

TEST_F(DesktopCompanionTest, WithoutAnOpenerAddressesAreOnlyLogged) {
  // Called directly rather than installed as the current activity. Its options hold no opener, so
  // the log line is the only result.
  DesktopCompanion quiet(DesktopCompanion::Options{});
  engine::Device::SetScreenSize(480, 800);
  quiet.onEvent("FeedBack", "quor");
  // The built-in feedback address already has a query with the version, so the screen size is
  // joined with & here and not with ?.
  EXPECT_EQ(engine::Log::Take(),
            std::vector<std::string>{"companion: open " +
                                     GameSettings::BuiltIn(GameSettings::kFeedBackUrl) +
                                     "&screen=480x800"});
}

// By default feedback goes to the game server's feedback page with the game's own version.
TEST_F(DesktopCompanionTest, FeedbackDefaultsToTheServersPageWithTheGamesVersion) {
  char version[16];
  // Two decimals, as in the address: a version of 1.5 would read 1.50.
  std::snprintf(version, sizeof version, "%.2f", GameData::GameVersion);
  EXPECT_EQ(GameSettings::BuiltIn(GameSettings::kFeedBackUrl),
            std::string("http://127.0.0.1:7538/feedback?version=") + version);
}

TEST_F(DesktopCompanionTest, AdsAndLeaderboardAreLogged) {
  // The first name ends in a zero byte that belongs to it: 15 letters and the zero make 16. The
  // length is given because a string built from the bare literal would stop before that byte.
  struct Case {
    std::string name, value, line;
  } cases[] = {
      {std::string("SubmitScoreAuto\0", 16), "800", "companion: leaderboard score 800"},
      {"ShowAds", "quor", "companion: ad request ShowAds"},
      {"HideAds", "quor", "companion: ad request HideAds"},
      {"Interstitial", "quor", "companion: ad request Interstitial"},
      {"Share", "quor", "companion: Share not available on the desktop"},
  };
  for (const Case& c : cases) {
    companion->onEvent(c.name, c.value);
    EXPECT_EQ(engine::Log::Take(), std::vector<std::string>{c.line}) << c.name;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Overlay::ToastText(), "");
}

TEST_F(DesktopCompanionTest, NetworkStateAnswersTheBridge) {
  engine::Scene scene;
  engine::HeadlessRunner runner(scene);
  engine::PhoneMessages::Install(scene);
  auto* bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
  bridge->init();
  // Neither of the two possible answers, so a 0 or 1 afterwards shows that a reply arrived.
  GameData::NetAvailable = -1;
  bridge->GetNetWorkState();
  runner.Frame();
  EXPECT_EQ(GameData::NetAvailable, DesktopCompanion::NetworkUp() ? 1 : 0);
}

TEST_F(DesktopCompanionTest, BridgeMessageWindowShowsOverTheGame) {
  engine::Scene scene;
  auto* bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
  GameData::GameInterface = bridge;
  bridge->init();
  // The toast carries the message only; the title does not appear in it.
  GameData::ShowWindows("Gift", "Welcome back: 3 gems");
  EXPECT_EQ(Overlay::ToastText(), "Welcome back: 3 gems");
}

TEST_F(DesktopCompanionTest, UrlEncoding) {
  // Letters, digits and - . _ ~ stay as they are, and other bytes become % with two upper-case hex
  // digits. Encoding goes byte by byte, so a two-byte UTF-8 letter gives %C3%A9, and a zero byte
  // inside the text gives %00 instead of ending it.
  struct Case {
    std::string text, want;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"\xC3\xA9", "%C3%A9"},
      {std::string("x\0y", 3), "x%00y"},
      {"+&=/?#%", "%2B%26%3D%2F%3F%23%25"},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopCompanion::UrlEncode(c.text), c.want) << c.text;
}

TEST_F(DesktopCompanionTest, DesktopStartUp) {
  TempFolder dir;
  // The file sets one address and the option below another, so both sources must have been read
  // for the two checks to hold. The file has to exist before Start.
  TempFolder::Write(dir.File("settings.json"), R"({"feedback_url": "https://file.test/fb"})");
  engine::Scene scene;
  engine::HeadlessRunner runner(scene);
  engine::DesktopServices::Options options;
  options.dataDir = dir.path();
  options.settings = {"more_games_url=https://option.test/games"};
  options.headless = true;
  engine::DesktopServices::Start(scene, options);

  EXPECT_EQ(engine::PrefStore::Current().path(), dir.File("prefs.sqlite"));
  EXPECT_EQ(engine::Settings::Get(GameSettings::kFeedBackUrl), "https://file.test/fb");
  EXPECT_EQ(engine::Settings::Get(GameSettings::kMoreGamesUrl), "https://option.test/games");

  auto* bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
  GameData::GameInterface = bridge;
  bridge->init();
  GameData::NetAvailable = -1;
  runner.Frame();
  EXPECT_EQ(GameData::NetAvailable, DesktopCompanion::NetworkUp() ? 1 : 0)
      << "the network state is answered at start-up";

  // Drops the start-up lines, so that the next Take returns only what ShowMoreGame logs.
  engine::Log::Take();
  GameData::ShowMoreGame();
  EXPECT_EQ(engine::Log::Take(),
            std::vector<std::string>{"companion: open https://option.test/games"})
      << "headless runs never start a browser";

  GameData::SaveIntPrefs("GemNum", 5);
  // The file is opened anew after this, so the 5 must have reached the disk and not just the store
  // in use.
  engine::PrefStore::Reset();
  EXPECT_EQ(engine::PrefStore::OpenFile(dir.File("prefs.sqlite"))->GetInt("GemNum"), 5);
}

}  // namespace

// The pages get a short tag derived from the key, never the key or the device id. The tag is
// joined with ? when the address has no query yet and with & when it has one. An empty address in
// the table stands for the built-in one.
TEST_F(DesktopCompanionTest, TheLeaderboardAndFeedbackPagesGetTheTagOfThisDevicesKey) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  GameData::SaveStringPrefs(PhoneInterface::kDeviceKeyPref, key);
  GameData::Phone_UUID = "phone-id-4711";
  engine::Device::SetScreenSize(480, 800);
  // The first 16 hex digits of the key's SHA-256.
  const std::string tag = engine::Sha256Hex(key).substr(0, 16);
  engine::Scene scene;
  auto* bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
  bridge->init();
  struct Case {
    std::function<void()> open;
    const char* setting;
    std::string address, want;
  } cases[] = {
      {[&] { bridge->ShowLeaderBoard(); }, GameSettings::kLeaderboardUrl, "",
       "http://127.0.0.1:7538/leaderboard?me=" + tag},
      {[&] { bridge->ShowLeaderBoard(); }, GameSettings::kLeaderboardUrl,
       "https://maker.test/top?week=1", "https://maker.test/top?week=1&me=" + tag},
      {[&] { bridge->ShowFeedBack(); }, GameSettings::kFeedBackUrl, "",
       GameSettings::BuiltIn(GameSettings::kFeedBackUrl) + "&screen=480x800&tag=" + tag},
      {[&] { bridge->ShowFeedBack(); }, GameSettings::kFeedBackUrl, "https://maker.test/contact",
       "https://maker.test/contact?screen=480x800&tag=" + tag},
  };
  for (const Case& c : cases) {
    engine::Settings::Set(c.setting,
                          c.address.empty() ? GameSettings::BuiltIn(c.setting) : c.address);
    opened.clear();
    c.open();
    ASSERT_EQ(opened, std::vector<std::string>{c.want}) << c.setting << " " << c.address;
    EXPECT_EQ(opened[0].find(key), std::string::npos) << "the key itself left in " << opened[0];
    EXPECT_EQ(opened[0].find(GameData::Phone_UUID), std::string::npos)
        << "the device id left in " << opened[0];
  }
  // Before the server gave a key there is no tag, and nothing else takes its place.
  GameData::SaveStringPrefs(PhoneInterface::kDeviceKeyPref, "");
  // The feedback setting still holds the last case's address, so the only difference is the tag
  // that has gone.
  opened.clear();
  bridge->ShowFeedBack();
  EXPECT_EQ(opened, std::vector<std::string>{"https://maker.test/contact?screen=480x800"});
  // The tag is static and outlasts this test's companion, so it is cleared for the tests that
  // follow.
  engine::DesktopCompanion::SetDeviceTag("");
}
