/*
 * Tests the bridge between the game and the phone in both directions. Going out, a call on the
 * bridge or on GameData must become one named request with a value, which the recorder keeps and
 * Sent hands over. Coming in, a message is queued for an object name and delivered during a frame,
 * where it changes GameData and the stored preferences. The score tests join the two, since a
 * score reported by the leaderboard decides what is submitted later. The bridge needs init or a
 * first frame before messages can find it by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "platform/AndroidInterface.h"

using engine::PhoneActivity;
using Request = engine::PhoneActivity::Request;

namespace engine {
// Shows a NUL in a request name as "\0".
void PrintTo(const PhoneActivity::Request& r, std::ostream* os) {
  // The test library finds this function because it stands in the namespace of Request. Without it
  // a failed comparison could print two names that look the same though one ends in a NUL.
  std::string name;
  for (char c : r.name) name += c == '\0' ? std::string("\\0") : std::string(1, c);
  *os << "{" << name << ", " << r.value << "}";
}
}  // namespace engine

namespace {

// A bridge object in a scene, a recording activity as the phone's Java side, and messages
// delivered between frames.
class AndroidBridgeTest : public SavedDataFixture {
 protected:
  // The recorder becomes the current activity before any bridge is made, because a bridge looks
  // for it in init. Messages are tied to this scene, and InitAry prepares the score arrays before
  // a test indexes them.
  void SetUp() override {
    SavedDataFixture::SetUp();
    recorder = std::make_shared<engine::PhoneRecorder>();
    PhoneActivity::SetCurrent(recorder);
    engine::PhoneMessages::Install(scene);
    GameData::InitAry();
  }
  // The scene is cleared first, so the bridge goes away while the saved-data state it uses is
  // still in place.
  void TearDown() override {
    scene.Clear();
    SavedDataFixture::TearDown();
  }
  // Calling init directly spares the test a frame. It gives the object the name that Callback
  // sends to, and GameInterface lets calls made through GameData reach the same bridge.
  AndroidInterface* MakeBridge() {
    engine::SceneObject* obj = scene.Create("AndInterface");
    auto* bridge = obj->AddComponent<AndroidInterface>();
    GameData::GameInterface = bridge;
    bridge->init();
    return bridge;
  }
  // What the phone got since the last call.
  std::vector<Request> Sent() {
    // Swapping with an empty list also clears the recorder, so each check sees only the requests
    // made since the one before.
    std::vector<Request> out;
    out.swap(recorder->requests);
    return out;
  }
  // Send only queues the message, and the frame delivers it. The target name is the one the object
  // gets in init, so MakeBridge has to come first.
  void Callback(const std::string& method, const std::string& arg) {
    engine::PhoneMessages::Send("AndroidManager", method, arg);
    runner.Frame();
  }

  // Declared before the runner, which is built on a reference to it.
  engine::Scene scene;
  engine::HeadlessRunner runner{scene};
  std::shared_ptr<engine::PhoneRecorder> recorder;
};

// Fifteen letters and one NUL that belongs to the name. The length must be given, because a string
// built from the literal alone would stop at the NUL and have 15 characters.
const std::string kSubmit("SubmitScoreAuto\0", 16);

struct RequestCase {
  const char* what;
  std::function<void(AndroidInterface&)> call;
  Request want;
};

// Calls without an argument of their own send the fixed value "quor", and the others pass their
// text on. ShowWindows takes two texts but sends the second one only.
const RequestCase kRequests[] = {
    {"ShowMoreGame", [](AndroidInterface& b) { b.ShowMoreGame(); }, {"MoreGame", "quor"}},
    {"ShowLeaderBoard",
     [](AndroidInterface& b) { b.ShowLeaderBoard(); },
     {"ShowLeaderBoard", "quor"}},
    {"SaveStarData", [](AndroidInterface& b) { b.SaveStarData("3|2"); }, {"SaveStarString", "3|2"}},
    {"SaveScoreData",
     [](AndroidInterface& b) { b.SaveScoreData("9|8"); },
     {"SaveScoreString", "9|8"}},
    {"ReadLoaclData", [](AndroidInterface& b) { b.ReadLoaclData(); }, {"RequestGameData", "quor"}},
    {"OpenGooglePlay",
     [](AndroidInterface& b) { b.OpenGooglePlay("com.x.y"); },
     {"OpenGooglePlay", "com.x.y"}},
    {"ShowFeedBack", [](AndroidInterface& b) { b.ShowFeedBack(); }, {"FeedBack", "quor"}},
    {"ShowFaceBook", [](AndroidInterface& b) { b.ShowFaceBook(); }, {"FaceBook", "quor"}},
    {"ShowTwitter", [](AndroidInterface& b) { b.ShowTwitter(); }, {"Twitter", "quor"}},
    {"ShowShare", [](AndroidInterface& b) { b.ShowShare(); }, {"Share", "quor"}},
    {"ShowInterstitial",
     [](AndroidInterface& b) { b.ShowInterstitial(); },
     {"Interstitial", "quor"}},
    {"HideAd", [](AndroidInterface& b) { b.HideAd(); }, {"HideAds", "quor"}},
    {"ShowAd", [](AndroidInterface& b) { b.ShowAd(); }, {"ShowAds", "quor"}},
    {"ShowWindows",
     [](AndroidInterface& b) { b.ShowWindows("Gift", "2 gems"); },
     {"ShowWindows", "2 gems"}},
    {"GetNetWorkState", [](AndroidInterface& b) { b.GetNetWorkState(); }, {"GetNetWork", "quor"}},
    {"TostMessage", [](AndroidInterface& b) { b.TostMessage("hello"); }, {"TostMessage", "hello"}},
};

TEST_F(AndroidBridgeTest, EachRequestHasItsNameAndValue) {
  AndroidInterface* bridge = MakeBridge();
  for (const RequestCase& c : kRequests) {
    c.call(*bridge);
    // Comparing the whole list also catches a call that sends its request twice or sends something
    // extra.
    EXPECT_EQ(Sent(), std::vector<Request>{c.want}) << c.what;
  }
}

TEST_F(AndroidBridgeTest, DebugSendsNothingButToasts) {
  // Has to be set before the bridge is made, because init decides then whether to take an
  // activity.
  GameData::IsDebug = true;
  AndroidInterface* bridge = MakeBridge();
  EXPECT_FALSE(bridge->activity) << "debugging leaves the bridge without an activity";
  for (const RequestCase& c : kRequests) {
    c.call(*bridge);
    std::vector<Request> want;
    // A toast gets through although the bridge holds no activity, so it must reach the current one
    // by another way.
    if (c.want.name == "TostMessage") want.push_back(c.want);
    EXPECT_EQ(Sent(), want) << c.what;
  }
  GameData::HIGHSCORE[0] = 700;
  bridge->SubmitScoreAuto(0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GameData::SubmitHighScore[0], 700) << "the bookkeeping still happens";
  // The journal is apart from the recorder's list: Sent has emptied that list many times, yet the
  // one toast is still here.
  EXPECT_TRUE(PhoneActivity::TakeRequests().size() == 1) << "one toast in the journal";
}

TEST_F(AndroidBridgeTest, LogLines) {
  AndroidInterface* bridge = MakeBridge();
  engine::Log::Take();
  bridge->ShowLeaderBoard();
  bridge->ShowInterstitial();
  bridge->OpenGooglePlay("com.a");
  EXPECT_EQ(engine::Log::Take(), std::vector<std::string>{"ShowLeaderBoard"});
  // The bridge already has its activity, so only the logging changes here. Without debugging just
  // the leaderboard call leaves a line; with it all three do.
  GameData::IsDebug = true;
  bridge->ShowLeaderBoard();
  bridge->ShowInterstitial();
  bridge->OpenGooglePlay("com.a");
  EXPECT_EQ(engine::Log::Take(), (std::vector<std::string>{"ShowLeaderBoard", "ShowInterstitial",
                                                           "OpenGooglePlay===com.a"}));
}

TEST_F(AndroidBridgeTest, ActivityIsFetchedOnFirstNeed) {
  // Removes the current activity, so init finds none and the bridge starts without one.
  PhoneActivity::Reset();
  AndroidInterface* bridge = MakeBridge();
  EXPECT_EQ(bridge->gameObject().name(), "AndroidManager");
  EXPECT_FALSE(bridge->activity);
  bridge->ShowAd();  // no activity yet anywhere: nothing to call, nothing breaks
  PhoneActivity::SetCurrent(recorder);
  // The second call finds the new activity and keeps it. The first call was dropped and not saved
  // up, so one request arrives and not two.
  bridge->ShowAd();
  EXPECT_EQ(bridge->activity, recorder);
  EXPECT_EQ(Sent(), (std::vector<Request>{{"ShowAds", "quor"}}));
}

TEST_F(AndroidBridgeTest, FirstActivationNamesTheObject) {
  // Here init is not called by the test, so the first frame has to do the naming and fetch the
  // activity.
  engine::SceneObject* obj = scene.Create("AndInterface");
  auto* bridge = obj->AddComponent<AndroidInterface>();
  runner.Frame();
  EXPECT_EQ(obj->name(), "AndroidManager");
  EXPECT_EQ(bridge->activity, recorder);
}

// A score goes out only when it beats the last one submitted. 0 is not sent, 800 is sent and
// remembered, 800 again is not, and 1250 is.
TEST_F(AndroidBridgeTest, SubmitScoreAutoOncePerNewHighScore) {
  AndroidInterface* bridge = MakeBridge();
  bridge->SubmitScoreAuto(0);
  EXPECT_TRUE(Sent().empty()) << "a high score of 0 is not sent";

  GameData::saveHighSore(0, 800, true);
  std::vector<Request> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // The length is checked by itself, so a name that lost its final NUL fails with a clear number.
  EXPECT_EQ(sent[0].name.size(), 16u);
  EXPECT_EQ(sent[0], (Request{kSubmit, "800"}));
  EXPECT_TRUE(GameData::CanSubmitToServer[0]);
  EXPECT_EQ(GameData::SubmitHighScore[0], 800);

  // Cleared by hand to show that repeating the same score does not raise the mark again, through
  // either form of saveHighSore.
  GameData::CanSubmitToServer[0] = false;
  GameData::saveHighSore(0, 800, true);
  GameData::saveHighSore(0, true);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(GameData::CanSubmitToServer[0]);

  GameData::saveHighSore(0, 1250, true);
  EXPECT_EQ(Sent(), std::vector<Request>{(Request{kSubmit, "1250"})});
  EXPECT_TRUE(GameData::CanSubmitToServer[0]);
}

TEST_F(AndroidBridgeTest, SaveHighScoreKeepsAHigherStoredScoreAndSubmitsIt) {
  MakeBridge();
  // Only the store knows about 800. Saving 500 must first take up the stored value, so 800 stays
  // the best and is also what gets submitted.
  prefs().SetInt("HIGHSCORES_0", 800);
  GameData::saveHighSore(0, 500, true);
  EXPECT_EQ(GameData::HIGHSCORE[0], 800);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 800);
  EXPECT_EQ(Sent(), std::vector<Request>{(Request{kSubmit, "800"})});
}

TEST_F(AndroidBridgeTest, GameDataPicksTheSideOfThePlatform) {
  MakeBridge();
  struct Case {
    const char* what;
    std::function<void()> call;
    Request want;
  } cases[] = {
      {"ShowLeaderBoard", [] { GameData::ShowLeaderBoard(); }, {"ShowLeaderBoard", "quor"}},
      {"ShowMoreGame", [] { GameData::ShowMoreGame(); }, {"MoreGame", "quor"}},
      {"HideAd", [] { GameData::HideAd(); }, {"HideAds", "quor"}},
      {"ShowAd", [] { GameData::ShowAd(); }, {"ShowAds", "quor"}},
      {"ShowInterstitial", [] { GameData::ShowInterstitial(); }, {"Interstitial", "quor"}},
      {"ShowWindows", [] { GameData::ShowWindows("t", "c"); }, {"ShowWindows", "c"}},
  };
  for (const Case& c : cases) {
    // Set again for each case, because the inner loop leaves another platform behind.
    GameData::Platform = GameConfig::ANDROID;
    c.call();
    EXPECT_EQ(Sent(), std::vector<Request>{c.want}) << c.what;
    // An Android bridge is not used for another platform.
    for (int platform : {GameConfig::IPHONE, 0, 3}) {
      GameData::Platform = platform;
      c.call();
      EXPECT_TRUE(Sent().empty()) << c.what << " on platform " << platform;
    }
  }
}

TEST_F(AndroidBridgeTest, ShowWindowsSendsOnlyTheContent) {
  MakeBridge();
  // The two calls differ in the title only, so equal requests prove that the title is not sent.
  GameData::ShowWindows("First login", "You got 3 gems");
  GameData::ShowWindows("Another title", "You got 3 gems");
  std::vector<Request> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], sent[1]);
}

TEST_F(AndroidBridgeTest, DebugLogsAdSwitches) {
  MakeBridge();
  // Turned on after the bridge got its activity, so the empty list below shows that the debug flag
  // itself holds the requests back.
  GameData::IsDebug = true;
  engine::Log::Take();
  GameData::HideAd();
  GameData::ShowAd();
  EXPECT_EQ(engine::Log::Take(), (std::vector<std::string>{"HideAd", "ShowAd"}));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(AndroidBridgeTest, CallbacksArriveBetweenFramesOnTheNamedObject) {
  MakeBridge();
  engine::PhoneMessages::Send("AndroidManager", "CallBackNetState", "1");
  EXPECT_EQ(GameData::NetAvailable, 0) << "not inside game code";
  runner.Frame();
  EXPECT_EQ(GameData::NetAvailable, 1);
}

TEST_F(AndroidBridgeTest, CallbackWaitsForTheBridgeObject) {
  // No object has the name yet, so the message stays in the queue over three frames and is
  // delivered once the bridge exists.
  engine::PhoneMessages::Send("AndroidManager", "CallBackNetState", "1");
  runner.Frames(3);
  EXPECT_EQ(engine::PhoneMessages::Pending(), 1u);
  MakeBridge();
  runner.Frame();
  EXPECT_EQ(GameData::NetAvailable, 1);
  EXPECT_EQ(engine::PhoneMessages::Pending(), 0u);
}

TEST_F(AndroidBridgeTest, CallbackForAnObjectThatNeverComesIsDropped) {
  engine::PhoneMessages::Send("Nobody", "CallBackNetState", "1");
  // The wait has a limit: after kWaitFrames frames the message is given up, and one log line names
  // the target.
  runner.Frames(engine::PhoneMessages::kWaitFrames);
  EXPECT_EQ(engine::PhoneMessages::Pending(), 0u);
  auto lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Nobody"), std::string::npos) << lines[0];
}

TEST_F(AndroidBridgeTest, NetStateParsing) {
  MakeBridge();
  struct Case {
    const char* text;
    // Only the exact text "0" means no network; an empty text and "00" count as available. The
    // second "0" follows a 1, so the switch back is tested too.
    int want;
  } cases[] = {{"0", 0}, {"1", 1}, {"", 1}, {"false", 1}, {"0", 0}, {"00", 1}};
  for (const Case& c : cases) {
    Callback("CallBackNetState", c.text);
    EXPECT_EQ(GameData::NetAvailable, c.want) << '"' << c.text << '"';
  }
}

TEST_F(AndroidBridgeTest, LeaderboardScoreThatIsNoScoreChangesNothing) {
  MakeBridge();
  prefs().SetInt("HIGHSCORES_0", 800);
  // Loads the stored 800 into memory, so a bad text that was taken as a score would show in one of
  // the checks.
  GameData::getHighScore(0);
  // The text must be a whole positive number: "12x" and "1.5" are not cut to their leading digits,
  // and 99999999999 is above the 32-bit limit of 2147483647 and must not wrap into a valid score.
  for (const char* text : {"abc", "0", "-5", "", "12x", "1.5", "99999999999"}) {
    Callback("LeaderBoardScoreCallback", text);
    EXPECT_EQ(GameData::HIGHSCORE[0], 800) << text;
    EXPECT_EQ(GameData::SubmitHighScore[0], 0) << text;
    EXPECT_FALSE(GameConfig::GemChange) << text;
    EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 800) << text;
  }
}

TEST_F(AndroidBridgeTest, LeaderboardScoreAboveTheBestIsTakenAndSaved) {
  MakeBridge();
  prefs().SetInt("HIGHSCORES_0", 800);
  GameData::getHighScore(0);
  Callback("LeaderBoardScoreCallback", "1200");
  EXPECT_EQ(GameData::HIGHSCORE[0], 1200);
  // The submitted score rises together with the best one, which is why nothing is sent back.
  EXPECT_EQ(GameData::SubmitHighScore[0], 1200);
  EXPECT_TRUE(GameConfig::GemChange);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 1200);
  EXPECT_TRUE(Sent().empty()) << "a score from the leaderboard is not submitted back";
}

TEST_F(AndroidBridgeTest, LeaderboardScoreBelowTheBestOnlyRaisesTheSubmittedOne) {
  MakeBridge();
  prefs().SetInt("HIGHSCORES_0", 800);
  GameData::getHighScore(0);
  // Spaces around the number are allowed. The submitted score becomes 500 while the best stays
  // 800, so saving 400 later still sends 800, as 800 is above 500.
  Callback("LeaderBoardScoreCallback", " 500 ");
  EXPECT_EQ(GameData::SubmitHighScore[0], 500);
  EXPECT_EQ(GameData::HIGHSCORE[0], 800);
  EXPECT_FALSE(GameConfig::GemChange);
  // The leaderboard already has 500, so only a better score is submitted.
  GameData::saveHighSore(0, 400, true);
  EXPECT_EQ(Sent(), std::vector<Request>{(Request{kSubmit, "800"})});
}

// One callback carries two kinds of value: "1" turns on earn_gem, and a host address replaces
// ServerHost. Anything else must leave both the address in memory and the store alone.
TEST_F(AndroidBridgeTest, OnlineParameters) {
  MakeBridge();
  // Set in memory only, so a ServerHost key in the store can come from nothing but the callback.
  GameData::ServerHost = "http://old.host/";
  Callback("BackUmengData", "1");
  EXPECT_EQ(GameData::earn_gem, 1);
  EXPECT_EQ(prefs().GetInt("earn_gem"), 1);

  Callback("BackUmengData", "http://old.host/");
  EXPECT_FALSE(prefs().HasKey("ServerHost")) << "the same address is not stored again";

  // Only an address of a host, never a text that merely contains one.
  for (const char* ignored :
       {"0", "2", "old.host", "", "see http://new.host/ now", "http://new.host/path?x=1",
        "http://new.host/\n", "ftp://new.host/", "http://user@new.host/"}) {
    Callback("BackUmengData", ignored);
    EXPECT_EQ(GameData::ServerHost, "http://old.host/") << ignored;
    EXPECT_FALSE(prefs().HasKey("ServerHost")) << ignored;
  }

  // Either web scheme is accepted, with or without a port or a closing slash. Each address differs
  // from the one before, so each must be stored anew.
  for (const char* taken : {"http://new.host/", "https://secure.host:8443/", "http://10.0.0.7"}) {
    Callback("BackUmengData", taken);
    EXPECT_EQ(GameData::ServerHost, taken);
    EXPECT_EQ(prefs().GetString("ServerHost"), taken);
  }
}

TEST_F(AndroidBridgeTest, AccountName) {
  MakeBridge();
  GameData::UserEmails = "before@x";
  // An empty name keeps the known one and does not create a stored entry.
  Callback("BackUserNameData", "");
  EXPECT_EQ(GameData::UserEmails, "before@x");
  EXPECT_FALSE(prefs().HasKey("UserEmails"));
  Callback("BackUserNameData", "player@example.org");
  EXPECT_EQ(GameData::UserEmails, "player@example.org");
  EXPECT_EQ(prefs().GetString("UserEmails"), "player@example.org");
}

TEST_F(AndroidBridgeTest, SavedLevelCallbacksKeepNothing) {
  MakeBridge();
  // The texts include empty and non-numeric parts, which must pass without adding a key.
  auto before = prefs().All();
  Callback("LoadScoreDataCallBack", "3|0|x||");
  Callback("LoadScoreDataCallBack", "3|4|5");
  Callback("LoadStarDataCallBack", "1|2|3");
  EXPECT_EQ(prefs().All().size(), before.size());
  EXPECT_TRUE(engine::Log::Take().empty()) << "both methods are known to the bridge";
}

}  // namespace
