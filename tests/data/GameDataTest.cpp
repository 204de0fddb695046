/*
 * Runs the saved-data code through simulated program starts and checks what comes back from the
 * preference store, from settings or from defaults. StartGame resets the statics and loads them
 * again, so progress passes from one start to the next through the store. The reward and payout
 * tests also move a fake local clock, since both waits are measured between stamps in seconds that
 * carry no year. Some tests call InitAry alone, which is enough for the score lists and the screen
 * size.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "data/GameDataDump.h"
#include "data/GameSettings.h"
#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "platform/IphoneInterface.h"

namespace {

using GameDataTest = SavedDataFixture;

TEST_F(GameDataTest, FirstStartEver) {
  StartGame();
  EXPECT_EQ(GameConfig::GEMNUM, 0);
  EXPECT_EQ(GameData::getHighScore(0), 0);
  EXPECT_EQ(GameData::logTime, 1);
  EXPECT_EQ(prefs().GetInt("logTime"), 1);
  // "LastTimes" was missing, so today's reward is due at once and its time is kept.
  EXPECT_FALSE(GameData::LogSign);
  EXPECT_EQ(prefs().GetInt("LastTimes"), publicMethods::GetTimes());
  EXPECT_TRUE(GameConfig::SignInGemNum == 2 || GameConfig::SignInGemNum == 3);
  // Not activated yet: the game data request is made instead of the configuration request.
  EXPECT_FALSE(GameData::needUpdateOnline);
  EXPECT_EQ(GameData::InterAd_rate, 5);
  EXPECT_EQ(GameData::web_config_version, 1);
  EXPECT_EQ(GameData::update_time_cha, 1);
  EXPECT_EQ(GameData::ServerHost, GameSettings::BuiltIn(GameSettings::kServerHost));
  EXPECT_EQ(GameData::HIGHSCORE.size(), 1u);
  EXPECT_EQ(GameData::leaderboardID, std::vector<std::string>{"com.Tarvendo.gendrivo.leader"});
}

// A start that pays nothing must leave the stored stamp alone. The reward is taken at 08:00:00;
// the starts 600 s and 29999 s later are refused, and the one a second after that pays, because
// the wait runs from 08:00:00 and not from the last start.
TEST_F(GameDataTest, SignInRewardOncePer30000Seconds) {
  struct Step {
    long after;  // seconds since the previous start
    bool rewardDue;
  } steps[] = {
      {0, true},       // first start
      {600, false},    // ten minutes later
      {29399, false},  // 29999 s after the reward
      {1, true},       // 30000 s after it
      {30000, true},   // across midnight
      {86400 * 3, true},
  };
  int start = 0;
  for (const Step& s : steps) {
    AdvanceClock(s.after);
    StartGame();
    ++start;
    EXPECT_EQ(!GameData::LogSign, s.rewardDue) << "start " << start;
    EXPECT_EQ(GameData::logTime, start);
  }
}

TEST_F(GameDataTest, SignInCheckCanBeSwitchedOff) {
  GameConfig::Reset();
  GameData::Reset();
  // The flag must be set between the reset and the load, so StartGame cannot be used here: its own
  // reset would put the flag back before the check reads it.
  GameData::check_sign = false;
  GameData::InitAry();
  GameData::InitGameData();
  EXPECT_TRUE(GameData::LogSign);
  EXPECT_FALSE(prefs().HasKey("LastTimes"));
}

// The stamps have no year: a December stamp is larger than any January one.
TEST_F(GameDataTest, DecemberRewardDoesNotBlockJanuary) {
  SetClock(2026, 12, 20, 18, 0, 0);
  StartGame();
  ASSERT_FALSE(GameData::LogSign);
  int december = prefs().GetInt("LastTimes");

  SetClock(2027, 1, 5, 9, 0, 0);
  // Confirms the setup: December 20th 18:00 gives 32896800 and January 5th 09:00 gives 3056400, so
  // a plain subtraction would be negative and hold the reward back.
  ASSERT_LT(publicMethods::GetTimes(), december);
  StartGame();
  EXPECT_FALSE(GameData::LogSign) << "a January start after a December reward pays again";
  EXPECT_EQ(prefs().GetInt("LastTimes"), publicMethods::GetTimes());

  // From the January stamp on, the ordinary rule applies again.
  AdvanceClock(600);
  StartGame();
  EXPECT_TRUE(GameData::LogSign);
}

// Within the year a stored stamp later than now is waited for: only the year end makes the
// stamp of a later time smaller.
TEST_F(GameDataTest, AStampLaterThanNowWithinTheYearIsWaitedFor) {
  struct Case {
    const char* name;
    int stored[6];  // the clock when the reward and the payout were taken: y m d h min s
    int now[6];     // the clock at the next start, whose stamp is the smaller
    // In the third row January 31st 10:00 is 5306400 and February 1st 09:00 is 5302800, so the
    // stored stamp is 3600 ahead although the clock has moved on 23 hours.
    long ahead;     // how far the stored stamps are ahead of now's
  } cases[] = {
      {"a clock set back by ten minutes", {2026, 6, 10, 8, 0, 0}, {2026, 6, 10, 7, 50, 0}, 600},
      {"the hour repeated in autumn", {2026, 10, 25, 2, 40, 0}, {2026, 10, 25, 2, 5, 0}, 2100},
      // The 31st reads as the 1st of the next month.
      {"the 31st, then the 1st", {2027, 1, 31, 10, 0, 0}, {2027, 2, 1, 9, 0, 0}, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PrefStore::Reset();
    auto set = [this](const int(&t)[6]) { SetClock(t[0], t[1], t[2], t[3], t[4], t[5]); };
    set(c.stored);
    StartGame();
    ASSERT_FALSE(GameData::LogSign) << "the first start pays";
    GameData::SaveEarnTime();
    set(c.now);
    StartGame();
    EXPECT_TRUE(GameData::LogSign) << "no second sign-in reward at once";
    EXPECT_FALSE(GameData::CheckEarnTime()) << "no earn-gems offer at once";

    // The wait counts from the stored stamp, not from the clock that was set back. In the first
    // row 600 + 20000 - 1 = 20599 s after 07:50 is 19999 s after 08:00, one second short.
    AdvanceClock(c.ahead + GameData::EarnTimes - 1);
    EXPECT_FALSE(GameData::CheckEarnTime());
    AdvanceClock(1);
    EXPECT_TRUE(GameData::CheckEarnTime()) << "20000 s after the stored stamp";
    // The clock stands 20000 s past the stored stamp; another 30000 - 20000 - 1 = 9999 s bring it
    // to 29999, where the reward is still refused.
    AdvanceClock(GameData::DayTimes - GameData::EarnTimes - 1);
    StartGame();
    EXPECT_TRUE(GameData::LogSign);
    AdvanceClock(1);
    StartGame();
    EXPECT_FALSE(GameData::LogSign) << "30000 s after the stored stamp";
  }
  // A stamp no clock gives (past December 31st) is never waited for.
  EXPECT_TRUE(GameData::TimePassed(INT_MAX, publicMethods::GetTimes(), GameData::DayTimes));
}

TEST_F(GameDataTest, EarnIntervalAcrossTheYearAndWithin) {
  StartGame();
  EXPECT_TRUE(GameData::CheckEarnTime()) << "never paid";
  GameData::SaveEarnTime();
  EXPECT_FALSE(GameData::CheckEarnTime());
  AdvanceClock(19999);
  EXPECT_FALSE(GameData::CheckEarnTime());
  AdvanceClock(1);
  EXPECT_TRUE(GameData::CheckEarnTime());

  // Only two hours pass here, yet the offer is due: the stamp drops from 33865200 to 2682000, and
  // such a drop is read as a new year, not as a wait.
  SetClock(2026, 12, 31, 23, 0, 0);
  GameData::SaveEarnTime();
  SetClock(2027, 1, 1, 1, 0, 0);
  EXPECT_TRUE(GameData::CheckEarnTime()) << "a payout last December must not block January";
}

TEST_F(GameDataTest, StoredValuesAreLoaded) {
  struct IntKey {
    const char* key;
    int stored;
    std::function<int()> field;
    int want;
  } ints[] = {
      {"GemNum", 17, [] { return GameConfig::GEMNUM; }, 17},
      {"GemNum", -4, [] { return GameConfig::GEMNUM; }, 0},
      {"earn_gem", 1, [] { return GameData::earn_gem; }, 1},
      {"InterAd_rate", 2, [] { return GameData::InterAd_rate; }, 2},
      {"InterAd_rate", 0, [] { return GameData::InterAd_rate; }, 5},
      {"showhelp", 1, [] { return GameData::showhelp; }, 1},
      {"activate", 1, [] { return GameData::activate_bool; }, 1},
      {"local_config_version", 4, [] { return GameData::local_config_version; }, 4},
      {"web_config_version", 9, [] { return GameData::web_config_version; }, 9},
      {"web_config_version", 0, [] { return GameData::web_config_version; }, 1},
      {"updateVersion", 3, [] { return GameData::updateVersion; }, 3},
      {"updateTimeCha", 6, [] { return GameData::update_time_cha; }, 6},
      {"Rated", 1, [] { return GameData::Rated; }, 1},
      {"InAdShow", 1, [] { return GameData::InAdShow; }, 1},
      {"IAdShow", 1, [] { return GameData::IAd_Show; }, 1},
      {"tuijian_Rate", 4, [] { return GameData::tuijian_Rate; }, 4},
      {"logTime", 41, [] { return GameData::logTime; }, 42},
  };
  // The store is emptied for each row, so no row depends on another's value. Some rows want
  // something other than what is stored: -4 gems become 0, a rate of 0 becomes 5, a version of 0
  // becomes 1, and logTime 41 becomes 42 because the start counts itself.
  for (const IntKey& c : ints) {
    engine::PrefStore::Reset();
    prefs().SetInt(c.key, c.stored);
    StartGame();
    EXPECT_EQ(c.field(), c.want) << c.key << " = " << c.stored;
  }

  struct TextKey {
    const char* key;
    std::string* field;
  } texts[] = {
      {"ServerHost", &GameData::ServerHost},
      {"PhoneName", &GameData::Phone_Name},
      {"UserEmails", &GameData::UserEmails},
      {"IAdUnit", &GameData::IAd_Unit},
      {"RateAppId", &GameData::RateAppId},
      {"tujian_icon", &GameData::tujian_icon},
      {"tujian_appId", &GameData::tujian_appId},
      {"flowtujian_icon", &GameData::flowtujian_icon},
      {"flowtui_appleId", &GameData::flowtui_appleId},
  };
  engine::PrefStore::Reset();
  // All texts are loaded in one start; each value contains its own key, so a field filled from the
  // wrong key would show.
  for (const TextKey& c : texts) prefs().SetString(c.key, std::string("v-") + c.key);
  StartGame();
  for (const TextKey& c : texts) EXPECT_EQ(*c.field, std::string("v-") + c.key) << c.key;
}

// The text 99 under a number key is not converted but counts as missing, so the default is used;
// the same goes for a number under a text key.
TEST_F(GameDataTest, ValuesOfTheWrongKindReadAsMissing) {
  prefs().SetString("GemNum", "99");
  prefs().SetInt("ServerHost", 5);
  prefs().SetString("HIGHSCORES_0", "1000");
  StartGame();
  EXPECT_EQ(GameConfig::GEMNUM, 0);
  EXPECT_EQ(GameData::ServerHost, GameSettings::BuiltIn(GameSettings::kServerHost));
  EXPECT_EQ(GameData::getHighScore(0), 0);
}

// An address is taken from the stored preference first, then the setting, then the built-in value.
// Settings go in before StartGame because the addresses are read during the start; TxtServiceHost
// has no setting here and shows the built-in one.
TEST_F(GameDataTest, AddressesComeFromSettings) {
  engine::Settings::Set(GameSettings::kServerHost, "http://games.test/");
  engine::Settings::Set(GameSettings::kImageServiceHost, "http://pictures.test/");
  engine::Settings::Set(GameSettings::kFeedBackUrl, "https://contact.test/form");
  StartGame();
  EXPECT_EQ(GameData::ServerHost, "http://games.test/");
  EXPECT_EQ(GameData::ImageServiceHost, "http://pictures.test/");
  EXPECT_EQ(GameData::TxtServiceHost, GameSettings::BuiltIn(GameSettings::kTxtServiceHost));
  EXPECT_EQ(GameData::FeedBackUrl, "https://contact.test/form");
  // An address the phone side stored wins over the setting.
  prefs().SetString("ServerHost", "http://from.phone/");
  StartGame();
  EXPECT_EQ(GameData::ServerHost, "http://from.phone/");
}

TEST_F(GameDataTest, ActivatedDeviceFetchesTheConfiguration) {
  prefs().SetInt("activate", 1);
  StartGame();
  EXPECT_TRUE(GameData::needUpdateOnline);
}

TEST_F(GameDataTest, ScreenSizeAndRatio) {
  struct Case {
    int width, height;
    int wantWidth, wantHeight;
    const char* ratio;
  } cases[] = {
      {720, 1280, 720, 1280, "720x1280"},
      {0, 0, 800, 480, "0x0"},
      {0, 600, 800, 480, "0x600"},
      {1080, 0, 800, 480, "1080x0"},
  };
  // A zero in either size replaces both with 800 x 480, so 1080 x 0 does not keep its 1080.
  // PhoneRatio still shows the sizes as reported.
  for (const Case& c : cases) {
    engine::Device::SetScreenSize(c.width, c.height);
    GameData::InitAry();
    EXPECT_EQ(GameData::ScreenWidth, c.wantWidth) << c.ratio;
    EXPECT_EQ(GameData::ScreeHeight, c.wantHeight) << c.ratio;
    EXPECT_EQ(GameData::PhoneRatio, c.ratio);
  }
}

TEST_F(GameDataTest, SaveGemNumKeepsAPendingMark) {
  struct Case {
    bool pending, change, want;
  } cases[] = {{false, true, true}, {true, false, true}, {false, false, false}, {true, true, true}};
  // The new mark is the old one or the argument: pending true with change false stays true, so a
  // save without a change cannot drop a pending mark. The gem number is stored either way.
  for (const Case& c : cases) {
    GameConfig::GemChange = c.pending;
    GameConfig::GEMNUM = 7;
    GameData::SaveGemNum(c.change);
    EXPECT_EQ(GameConfig::GemChange, c.want) << c.pending << " " << c.change;
    EXPECT_EQ(prefs().GetInt("GemNum"), 7);
  }
}

TEST_F(GameDataTest, HighScoreNeverBelowTheStoredOne) {
  GameData::InitAry();
  prefs().SetInt("HIGHSCORES_0", 800);
  EXPECT_EQ(GameData::getHighScore(0), 800);
  EXPECT_EQ(GameData::HIGHSCORE[0], 800);

  // A higher score from elsewhere stays in memory until saveHighSore stores it.
  GameData::HIGHSCORE[0] = 1000;
  EXPECT_EQ(GameData::getHighScore(0), 1000);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 800);
  GameData::saveHighSore(0, false);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 1000);

  // A slot whose best lives only in memory ignores the store.
  GameData::HighscoreType[0] = 0;
  GameData::HIGHSCORE[0] = 5;
  prefs().SetInt("HIGHSCORES_0", 900);
  EXPECT_EQ(GameData::getHighScore(0), 5);

  // Slots that do not exist answer 0 and store nothing.
  EXPECT_EQ(GameData::getHighScore(3), 0);
  // Both forms of the call are tried, one with an index below the range and one above it, since
  // each has to check the index itself.
  GameData::saveHighSore(-1, 50, true);
  GameData::saveHighSore(3, true);
  EXPECT_FALSE(prefs().HasKey("HIGHSCORES_3"));
  EXPECT_FALSE(prefs().HasKey("HIGHSCORES_-1"));
}

TEST_F(GameDataTest, SaveHighScoreWithRunningScore) {
  GameData::InitAry();
  prefs().SetInt("HIGHSCORES_0", 800);
  // A running score of 500 is under the stored 800, so the save keeps 800 and brings memory up to
  // it. The log still names the 500 passed in.
  GameData::saveHighSore(0, 500, false);
  EXPECT_EQ(GameData::HIGHSCORE[0], 800);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 800);
  EXPECT_EQ(engine::Log::Take(), std::vector<std::string>{"saveHighSore===0===500"});

  GameData::saveHighSore(0, 950, false);
  EXPECT_EQ(GameData::HIGHSCORE[0], 950);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 950);
}

// With a bridge the marks are cleared and set again when the upload fails (tests/platform).
TEST_F(GameDataTest, SaveDataToServerWithoutABridgeSendsNothingAndKeepsBothMarks) {
  GameData::InitAry();
  GameData::CanSubmitToServer[0] = true;
  GameConfig::GemChange = true;
  GameData::SaveDataToServer();
  EXPECT_TRUE(GameData::CanSubmitToServer[0]);
  EXPECT_TRUE(GameConfig::GemChange);
}

// The answer is one past the last position, counted from 1, that holds a positive number: 0|7|0|1
// ends on position 4 and gives 5, while 12|0|0|0 gives 2. Without a positive entry it is -1. A
// field that is empty, not a number or too large for an int makes the whole string -1, even after
// a good first entry.
TEST_F(GameDataTest, UnlockLevelOfLevelStrings) {
  struct Case {
    const char* data;
    int want;
  } cases[] = {
      {"", -1},     {"5", 2},        {"0|7|0|1", 5},        {"3|2|0", 3}, {"0|0", -1},
      {"0", -1},    {"12|0|0|0", 2}, {"1|x", -1},           {"2||1", -1}, {"4|", -1},
      {" 4 |0", 2}, {"-3|-1", -1},   {"1|99999999999", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GameData::GetUnlockLevel(c.data), c.want) << c.data;
}

// Levels count from 1, so level 2 reads index 1. Each list is checked against its own length:
// level 2 has a score but no star entry, and its stars read 0.
TEST_F(GameDataTest, LevelListsAnswerZeroOutsideTheirRange) {
  GameData::levelScoreAry = {100, 200};
  GameData::levelStarAry = {3};
  EXPECT_EQ(GameData::getScoreOflevel(2), 200);
  EXPECT_EQ(GameData::getStarOfLevel(1), 3);
  for (int lev : {0, -1, 3}) EXPECT_EQ(GameData::getScoreOflevel(lev), 0) << lev;
  EXPECT_EQ(GameData::getStarOfLevel(2), 0);
}

// Counts the interstitials that get past the chance draw.
class CountingIphone : public IphoneInterface {
 public:
  int shown = 0;
  void ShowInterstitial() override { ++shown; }
};

TEST_F(GameDataTest, IphoneInterstitialChanceWithRateNeverWritten) {
  engine::Scene scene;
  auto* bridge = scene.Create("bridge")->AddComponent<CountingIphone>();
  GameData::GameInterface = bridge;
  GameData::Platform = GameConfig::IPHONE;
  GameData::InitAry();
  GameData::InitGameData();
  ASSERT_EQ(GameData::InterAd_rate, 5);
  const int kTries = 2000;
  // At a chance of one half, 2000 draws spread by about 22 around 1000, so the limits lie more
  // than four spreads away. The fixture's fixed seed keeps the count repeatable.
  for (int i = 0; i < kTries; ++i) GameData::ShowInterstitial();
  // 5 in 10 gives about 1000; the start value 3 in 10 would give about 600.
  EXPECT_GT(bridge->shown, 900);
  EXPECT_LT(bridge->shown, 1100);
}

TEST_F(GameDataTest, DumpSections) {
  StartGame();
  GameConfig::GEMNUM = 4;
  // The byte 0xFF occurs in no valid UTF-8 text, and nlohmann's dump throws on such text by
  // default. The section therefore has to replace it while copying, with the three bytes of
  // U+FFFD.
  prefs().SetString("UserEmails", std::string("bad \xff byte"));
  GameData::saveHighSore(0, 300, false);
  nlohmann::json gems = GameDataDump::gems();
  EXPECT_EQ(gems["GEMNUM"], 4);
  EXPECT_EQ(gems["LogSign"], false);
  nlohmann::json high = GameDataDump::high();
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0]["HIGHSCORE"], 300);
  EXPECT_EQ(high[0]["stored"], 300);
  nlohmann::json stored = GameDataDump::prefs();
  EXPECT_EQ(stored["logTime"], 1);
  EXPECT_EQ(stored["HIGHSCORES_0"], 300);
  EXPECT_EQ(stored["LastTimes"], publicMethods::GetTimes());
  // The dump must print even when a saved text is not valid UTF-8.
  EXPECT_NO_THROW(stored.dump());
  EXPECT_EQ(stored["UserEmails"], "bad \xEF\xBF\xBD byte");
}

// Adding 1 to INT_MAX would overflow a signed int, which is undefined in C++, so the count has to
// stop there in memory and in the store.
TEST_F(GameDataTest, AStartCountAtTheLargestIntStaysThere) {
  prefs().SetInt("logTime", INT_MAX);
  StartGame();
  EXPECT_EQ(GameData::logTime, INT_MAX);
  EXPECT_EQ(prefs().GetInt("logTime"), INT_MAX);
}

}  // namespace
