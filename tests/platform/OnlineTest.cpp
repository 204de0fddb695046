/*
 * Checks the game's online side from the posted form to the values it keeps. The Android bridge
 * posts to a local test server through the engine's web layer, and Settle runs frames until the
 * reply has been dealt with; cases about single rules skip the network and hand a ready reply to
 * UpdateReply, GameDataReply or SaveKeyValue. A configuration reply can end in an update event,
 * which the fixture notes, while the other results show in GameData, GameConfig and the preference
 * store. A server has to be started, and ServerHost set to it, before a request goes out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TestHttpServer.h"
#include "data/LevelConfig.h"
#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/web/Web.h"
#include "events/UpdateEvent.h"
#include "platform/AndroidInterface.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// A bridge in a scene whose web requests go to a test server on port 7538 of a loopback
// address of its own, with the limits shortened so time-outs take a fraction of a second.
class OnlineTest : public SavedDataFixture {
 protected:
  void SetUp() override {
    SavedDataFixture::SetUp();
    engine::Web::Install(scene);
    // The late replies in the cases below are delayed by 1500 ms, more than twice the total limit
    // of 700 ms, so they miss it clearly while an undelayed local reply has ample time.
    engine::WebLimits quick;
    quick.connectTimeoutMs = 300;
    quick.totalTimeoutMs = 700;
    engine::Web::SetLimits(quick);
    GameData::InitAry();
    GameData::Phone_UUID = "device-1";
    GameData::Phone_Name = "Ann";
    GameData::UserEmails = "ann@example.org";
    bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
    GameData::GameInterface = bridge;
    bridge->addEventListener(PhoneInterface::EVENT_UPDATE_COMPLETE,
                             DataEventHandlerFunction::Free("test", [this](CEvent& e) {
                               // Notes an event as its state and type, such as success/1. An event
                               // with other data leaves the list as it is.
                               if (auto* u = e.dataAs<UpdateEvent>())
                                 events.push_back(u->state + "/" + std::to_string(u->type));
                             }));
  }
  // Taken down from the outside in: first the server stops and the scene with its bridge goes,
  // then the web layer is reset, and the saved data goes last. No bridge is left by then to
  // receive a reply.
  void TearDown() override {
    server.Stop();
    scene.Clear();
    engine::Web::Reset();
    SavedDataFixture::TearDown();
  }

  // ServerHost gets the address without its port, because the bridge adds 7538 itself. A failed
  // ASSERT leaves only this helper, and the calling test carries on.
  void StartServer() {
    const std::string host = server.StartOnPort(7538);
    ASSERT_FALSE(host.empty()) << "no loopback address with a free port 7538";
    GameData::ServerHost = "http://" + host + "/";
  }
  // Frames until no request is in flight (at most 5 s of wall-clock time).
  void Settle() {
    const auto end = std::chrono::steady_clock::now() + 5s;
    // One frame runs before InFlight is first read and one more after the last request is done, so
    // that both the start of a request and the handling of its reply have had a frame.
    runner.Frame();
    while (engine::Web::InFlight() > 0 && std::chrono::steady_clock::now() < end) {
      engine::Web::Wait(20);
      runner.Frame();
    }
    runner.Frame();
  }
  // A finished HTTP 200 result, for handing a body straight to a reply handler without a server.
  static engine::WebResult Reply(const std::string& body) {
    engine::WebResult r;
    r.finished = true;
    r.status = 200;
    r.body = body;
    return r;
  }

  engine::Scene scene;
  // Declared after the scene it is built on. Members are destroyed in reverse order, so the runner
  // goes first.
  engine::HeadlessRunner runner{scene};
  AndroidInterface* bridge = nullptr;
  TestHttpServer server;
  std::vector<std::string> events;
};

TEST_F(OnlineTest, EachRequestPostsItsFieldsInOrderToPort7538) {
  StartServer();
  GameData::updateVersion = 4;
  GameData::PhoneRatio = "480x800";
  GameConfig::GEMNUM = 12;
  struct Case {
    const char* name;
    std::function<void()> start;
    std::string body;
  };
  // The bodies are compared as whole text, so a change in the order, name or encoding of a field
  // fails here. The @ of the mail address must arrive as %40. The upload carries the 12 gems set
  // above besides the score passed in.
  const Case cases[] = {
      {"configuration", [this] { bridge->UpdateOnlineConfig(); },
       "synctype=branddata&appId=26&phoneType=android&ver=4"},
      {"game data", [this] { bridge->RequestGameData(); },
       "synctype=updatedata&appId=26&phoneType=android&phoneId=device-1&Ratio=480x800&PName=Ann&"
       "Emails=ann%40example.org"},
      {"upload", [this] { bridge->SaveLeveStarAndScore(900, "1", "1"); },
       "synctype=updatedata&appId=26&phoneType=android&phoneId=device-1&gems=12&score=900&"
       "lStarString=1&lScoreString=1&Ratio=480x800&PName=Ann&Emails=ann%40example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of requests grows over the cases, so each one checks that its call added exactly
    // one post.
    size_t before = server.seen().size();
    c.start();
    Settle();
    ASSERT_EQ(server.seen().size(), before + 1);
    EXPECT_EQ(server.seen().back().path, "/");
    EXPECT_EQ(server.seen().back().body, c.body);
  }
  // While debugging the version goes out as 0, although updateVersion is still 4.
  GameData::IsDebug = true;
  bridge->UpdateOnlineConfig();
  Settle();
  EXPECT_EQ(server.seen().back().body, "synctype=branddata&appId=26&phoneType=android&ver=0");
}

TEST_F(OnlineTest, TheHostLosesOneTrailingSlashBeforeThePort) {
  EXPECT_EQ(PhoneInterface::adaptationHost("http://a.example/", "7538"), "http://a.example:7538");
  EXPECT_EQ(PhoneInterface::adaptationHost("http://a.example", "7538"), "http://a.example:7538");
  EXPECT_EQ(PhoneInterface::adaptationHost("http://a.example//", "7538"), "http://a.example/:7538");
}

TEST_F(OnlineTest, AConfigurationOfType1AppliesEveryFieldAndAnnouncesSuccess) {
  StartServer();
  // The marks and the stamp belong to the old ids. When the reply brings new ids they must all
  // fall back to 0, or the new app would be held back by what the player did with the old one.
  GameData::tujian_appId = "old.app";
  GameData::flowtui_appleId = "old.flow";
  GameData::SaveIntPrefs("old.app_tui", 1);
  GameData::SaveIntPrefs("old.flow_flowtui", 1);
  GameData::SaveIntPrefs("LastPopTuiTimes", 777);
  server.AnswerText(R"({"state":"success","type":1,"CongfigVersion":3,"iosid":"id123",
    "updateVer":7,"Submit_Cha":60,"InAdShow":1,"TuiRate":4,"TuiIcon":"tui_icon",
    "TuiAppId":"new.app","IAd_Show":1,"IAd_Unit":"unit-0123456789","FlowTuiIcon":"flow_icon",
    "FlowTuiAppleId":"new.flow"})");
  bridge->UpdateOnlineConfig();
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"success/1"});
  EXPECT_EQ(GameData::NetAvailable, 1);
  struct Stored {
    const char* key;
    int value;
  };
  // The store's keys differ from the reply's names in places: Submit_Cha 60 is kept as
  // updateTimeCha and TuiRate 4 as tuijian_Rate.
  for (const Stored& s : {Stored{"web_config_version", 3},
                          {"updateVersion", 7},
                          {"updateTimeCha", 60},
                          {"InAdShow", 1},
                          {"tuijian_Rate", 4},
                          {"IAdShow", 1},
                          {"old.app_tui", 0},
                          {"old.flow_flowtui", 0},
                          {"LastPopTuiTimes", 0}}) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(prefs().GetInt(s.key), s.value);
  }
  // The same values must be in memory as well, so that they count without a restart.
  EXPECT_EQ(GameData::web_config_version, 3);
  EXPECT_EQ(GameData::updateVersion, 7);
  EXPECT_EQ(GameData::update_time_cha, 60);
  EXPECT_EQ(GameData::InAdShow, 1);
  EXPECT_EQ(GameData::tuijian_Rate, 4);
  EXPECT_EQ(GameData::IAd_Show, 1);
  EXPECT_EQ(GameData::RateAppId, "id123");
  EXPECT_EQ(GameData::tujian_icon, "tui_icon");
  EXPECT_EQ(GameData::tujian_appId, "new.app");
  EXPECT_EQ(GameData::IAd_Unit, "unit-0123456789");
  EXPECT_EQ(GameData::flowtujian_icon, "flow_icon");
  EXPECT_EQ(GameData::flowtui_appleId, "new.flow");
  EXPECT_EQ(prefs().GetString("RateAppId"), "id123");
  EXPECT_EQ(prefs().GetString("tujian_icon"), "tui_icon");
  EXPECT_EQ(prefs().GetString("tujian_appId"), "new.app");
  EXPECT_EQ(prefs().GetString("IAdUnit"), "unit-0123456789");
  EXPECT_EQ(prefs().GetString("flowtujian_icon"), "flow_icon");
  EXPECT_EQ(prefs().GetString("flowtui_appleId"), "new.flow");
}

// What a configuration reply leads to: the event, NetAvailable, and whether its fields count.
TEST_F(OnlineTest, ConfigurationOutcomes) {
  struct Case {
    const char* name;
    std::function<void(TestHttpServer&)> answer;
    bool debug;
    std::vector<std::string> events;
    int net;
    int inAdShow;  // InAdShow after the reply (was 0; the reply says 1)
  };
  // A JSON object with status 200 sets NetAvailable to 1, even if its state is an error or an
  // unknown word. The other replies set it to 0: a 500, an empty body, text that is no JSON
  // object, and a reply that is late, too long or cut. These send no event, except that the two
  // cases run while debugging report error/1.
  const Case cases[] = {
      {"type 0: only the version",
       [](TestHttpServer& s) {
         // The event says type 1 although the reply says 0. With type 0 the version is taken and
         // InAdShow is not.
         s.AnswerText(R"({"state":"success","type":0,"CongfigVersion":5,"InAdShow":1})");
       },
       false,
       {"success/1"},
       1,
       0},
      {"an error with its type",
       [](TestHttpServer& s) { s.AnswerText(R"({"state":"error","error_type":3,"InAdShow":1})"); },
       false,
       {"error/3"},
       1,
       0},
      {"an error without a type",
       [](TestHttpServer& s) { s.AnswerText(R"({"state":"error"})"); },
       false,
       {"error/0"},
       1,
       0},
      {"another state",
       [](TestHttpServer& s) { s.AnswerText(R"({"state":"later","type":1,"InAdShow":1})"); },
       false,
       {},
       1,
       0},
      {"HTTP 500", [](TestHttpServer& s) { s.AnswerText("{}", 500); }, false, {}, 0, 0},
      {"HTTP 500 while debugging",
       [](TestHttpServer& s) { s.AnswerText("{}", 500); },
       true,
       {"error/1"},
       0,
       0},
      {"an empty reply", [](TestHttpServer& s) { s.AnswerText(""); }, false, {}, 0, 0},
      {"an empty reply while debugging",
       [](TestHttpServer& s) { s.AnswerText(""); },
       true,
       {"error/1"},
       0,
       0},
      {"not JSON",
       [](TestHttpServer& s) { s.AnswerText("<html>busy</html>", 200, "text/html"); },
       false,
       {},
       0,
       0},
      {"a JSON array",
       [](TestHttpServer& s) { s.AnswerText(R"([{"state":"success"}])"); },
       false,
       {},
       0,
       0},
      {"a reply after the time-out",
       [](TestHttpServer& s) {
         // The body would be accepted in time, so only the delay makes this case fail.
         s.AnswerText(R"({"state":"success","type":1,"InAdShow":1})");
         s.Delay(1500ms);
       },
       false,
       {},
       0,
       0},
      {"a huge reply",
       [](TestHttpServer& s) {
         // The padding keeps the JSON well-formed, so the length of over 100000 characters is the
         // only reason to turn it down.
         s.AnswerText(R"({"state":"success","type":1,"InAdShow":1,"pad":")" +
                      std::string(100000, 'x') + "\"}");
       },
       false,
       {},
       0,
       0},
      {"a reply cut mid-way", [](TestHttpServer& s) { s.AnswerCut(500, 40); }, false, {}, 0, 0},
  };
  StartServer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    GameData::IsDebug = c.debug;
    // Starts at the opposite of the expected value, so a reply that leaves NetAvailable untouched
    // is caught.
    GameData::NetAvailable = 1 - c.net;
    GameData::InAdShow = 0;
    // A delay stays set on the server, so without this the 1500 ms of one case would also time out
    // those after it.
    server.Delay(0ms);
    c.answer(server);
    bridge->UpdateOnlineConfig();
    Settle();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(GameData::NetAvailable, c.net);
    EXPECT_EQ(GameData::InAdShow, c.inAdShow);
  }
  // Only the first case's reply names a version, and none of the later ones may disturb it.
  EXPECT_EQ(GameData::web_config_version, 5);
}

TEST_F(OnlineTest, TheServerBeingDownChangesNothingButTheNetworkState) {
  StartServer();
  // Starting the server first gives ServerHost a real address; after the stop nothing listens
  // there, so both requests fail on a port that was just in use.
  server.Stop();
  GameData::NetAvailable = 1;
  // Comparing the whole store also catches a key that no single check would think of.
  auto before = prefs().All();
  bridge->UpdateOnlineConfig();
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(GameData::NetAvailable, 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(prefs().All(), before);
  EXPECT_EQ(GameData::activate_bool, 0) << "the next start asks again";
}

TEST_F(OnlineTest, TheFirstActivationGrantsItsGemsOnceAndRestoresTheHighScore) {
  StartServer();
  // 3 gems held and 10 granted make the 13 expected below, so the gift is added to the count and
  // does not replace it.
  GameConfig::GEMNUM = 3;
  server.AnswerText(R"({"state":"success","type":2,"Gems":10,"score":"4200","iosid":"id9",
    "LevelScoreString":"3|2|0","LevelStarString":"1|1"})");
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(GameConfig::GEMNUM, 13);
  EXPECT_EQ(prefs().GetInt("GemNum"), 13);
  EXPECT_FALSE(GameConfig::GemChange) << "the server's gift is no change to upload";
  EXPECT_EQ(GameData::activate_bool, 1);
  // Kept in the store too, so that a later run does not take the device for a new one.
  EXPECT_EQ(prefs().GetInt("activate"), 1);
  EXPECT_EQ(GameData::HIGHSCORE[0], 4200);
  EXPECT_EQ(GameData::SubmitHighScore[0], 4200);
  EXPECT_EQ(prefs().GetInt("HIGHSCORES_0"), 4200);
  EXPECT_EQ(GameData::RateAppId, "id9");
  EXPECT_EQ(GameData::NetAvailable, 1);

  // A second reply on an activated device grants nothing and keeps the better score.
  server.AnswerText(R"({"state":"success","type":2,"Gems":10,"score":"100"})");
  bridge->RequestGameData();
  Settle();
  // Adding the 10 again would give 23. The first reply set activate_bool, and that is what stops
  // it; the score of 100 loses against the 4200 already held.
  EXPECT_EQ(GameConfig::GEMNUM, 13);
  EXPECT_EQ(GameData::HIGHSCORE[0], 4200);
  EXPECT_TRUE(events.empty()) << "the game data request sends no event";
}

// An error reply must not mark the device activated for good: its gift and restored score
// would be lost.
TEST_F(OnlineTest, AnErrorReplyLeavesTheDeviceToBeActivatedLater) {
  StartServer();
  server.AnswerText(R"({"state":"error","type":2,"Gems":10,"score":"4200"})");
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(GameData::activate_bool, 0);
  EXPECT_FALSE(prefs().HasKey("activate"));
  EXPECT_EQ(GameConfig::GEMNUM, 0);
  EXPECT_EQ(GameData::HIGHSCORE[0], 0);

  // The same fields with a success state now grant everything, so the error reply has used nothing
  // up.
  server.AnswerText(R"({"state":"success","type":2,"Gems":10,"score":"4200"})");
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(GameData::activate_bool, 1);
  EXPECT_EQ(GameConfig::GEMNUM, 10);
  EXPECT_EQ(GameData::HIGHSCORE[0], 4200);
}

TEST_F(OnlineTest, TheGemCountStaysWithinZeroAndTheIntRange) {
  struct Case {
    int before;
    const char* gems;
    int after;
  };
  // The sum is held between 0 and INT_MAX: 5 - 100 ends at 0, and INT_MAX - 1 + 10 at INT_MAX.
  // 18446744073709551615 is 2^64 - 1 and must count as a huge gift; read as a signed 64-bit number
  // it would be -1 and leave 99. 7.5 and the text "7" are not whole numbers and add nothing, yet
  // the device still counts as activated.
  const Case cases[] = {
      {5, "7", 12},
      {5, "-3", 2},
      {5, "-100", 0},
      {INT_MAX - 1, "10", INT_MAX},
      {100, "99999999999999", INT_MAX},
      {100, "18446744073709551615", INT_MAX},
      {100, "-99999999999999", 0},
      {100, "7.5", 100},
      {100, "\"7\"", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    // Each reply activates the device, and gems go only to one that is not activated yet, so the
    // mark is taken back for every case.
    GameData::activate_bool = 0;
    GameConfig::GEMNUM = c.before;
    bridge->GameDataReply(Reply(std::string(R"({"state":"success","Gems":)") + c.gems + "}"));
    EXPECT_EQ(GameConfig::GEMNUM, c.after);
    EXPECT_EQ(GameData::activate_bool, 1);
  }
}

TEST_F(OnlineTest, AGameDataScoreThatIsNoPositiveNumberLeavesTheHighScore) {
  GameData::HIGHSCORE[0] = 300;
  // The score must be text that holds a number above 0. The bare 4200 would beat the 300, but it
  // is a JSON number and is therefore passed over like the null.
  for (const char* score : {R"("abc")", R"("0")", R"("-5")", R"("")", "4200", "null"}) {
    SCOPED_TRACE(score);
    GameData::activate_bool = 0;
    bridge->GameDataReply(
        Reply(std::string(R"({"state":"success","type":2,"score":)") + score + "}"));
    EXPECT_EQ(GameData::HIGHSCORE[0], 300);
  }
}

// A field that is missing or of another type skips its own rule only, and is logged.
TEST_F(OnlineTest, ABadFieldSkipsOnlyItsOwnRule) {
  struct Case {
    const char* reply;
    const char* log;  // a part of the line the bad field logs
  };
  // InAdShow is unusable in all six replies: a text, absent, a fraction, beyond the int range, an
  // array and an object. TuiRate must still become 4 each time. The last two replies hold a second
  // bad field, and there the log is checked for that one.
  const Case cases[] = {
      {R"({"state":"success","type":1,"InAdShow":"1","TuiRate":4})", "InAdShow====not a whole"},
      {R"({"state":"success","type":1,"TuiRate":4})", "InAdShow====missing"},
      {R"({"state":"success","type":1,"InAdShow":1.5,"TuiRate":4})", "InAdShow====not a whole"},
      {R"({"state":"success","type":1,"InAdShow":99999999999,"TuiRate":4})",
       "InAdShow====out of range"},
      {R"({"state":"success","type":1,"InAdShow":[],"TuiRate":4,"TuiIcon":7})", "TuiIcon====not a"},
      {R"({"state":"success","type":1,"InAdShow":{},"TuiRate":4,"updateVer":null})",
       "updateVer====not a whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    events.clear();
    GameData::InAdShow = 0;
    GameData::tuijian_Rate = 0;
    // Empties the log, so that the lines gathered below come from this reply alone.
    engine::Log::Take();
    bridge->UpdateReply(Reply(c.reply));
    EXPECT_EQ(GameData::InAdShow, 0);
    EXPECT_EQ(GameData::tuijian_Rate, 4) << "the next field is still applied";
    EXPECT_EQ(events, std::vector<std::string>{"success/1"});
    std::string lines;
    // A reply may log several lines, so they are joined and the expected part may stand in any of
    // them.
    for (const std::string& l : engine::Log::Take()) lines += l + "\n";
    EXPECT_NE(lines.find(c.log), std::string::npos) << lines;
  }
  // Without a state nothing but the version is applied and no event goes out.
  events.clear();
  // The state is the number 1 and not a text, which counts as having no state.
  bridge->UpdateReply(Reply(R"({"state":1,"type":1,"InAdShow":1,"CongfigVersion":9})"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(GameData::InAdShow, 0);
  EXPECT_EQ(GameData::web_config_version, 9);
}

TEST_F(OnlineTest, IdsAndIconNamesMustBeShortAndFreeOfControlCharacters) {
  // 128 characters is the greatest length taken; the case with one more must be refused.
  const std::string longest(128, 'a');
  struct Case {
    std::string value;
    bool taken;
  };
  // The value with a zero byte is built with its length of 5, since the bare literal would end
  // after "ic" and pass as an ordinary name.
  const Case cases[] = {
      {"com.example.app", true},
      {longest, true},
      {longest + "a", false},
      {"icon\nname", false},
      {std::string("ic\0on", 5), false},
      {"tab\there", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Six fields share the rule. All start as "before", which a refused value must leave in place.
    GameData::tujian_appId = GameData::tujian_icon = GameData::flowtujian_icon = "before";
    GameData::flowtui_appleId = GameData::RateAppId = GameData::IAd_Unit = "before";
    json reply = {{"state", "success"},     {"type", 1},
                  {"iosid", c.value},       {"TuiIcon", c.value},
                  {"TuiAppId", c.value},    {"IAd_Unit", c.value},
                  {"FlowTuiIcon", c.value}, {"FlowTuiAppleId", c.value}};
    // dump escapes the control characters, so the reply itself parses and it is the decoded value
    // that gets refused.
    bridge->UpdateReply(Reply(reply.dump()));
    const std::string want = c.taken ? c.value : "before";
    for (const std::string* field :
         {&GameData::tujian_appId, &GameData::tujian_icon, &GameData::flowtujian_icon,
          &GameData::flowtui_appleId, &GameData::RateAppId, &GameData::IAd_Unit})
      EXPECT_EQ(*field, want);
  }
}

// The rules that compare with what is kept, on their own.
TEST_F(OnlineTest, SaveKeyValueRules) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* key;
    const char* reply;
    std::function<void()> check;
  };
  // Each case puts a kept value in place and runs one rule by its key. The key is mostly the
  // reply's field name, but the advertising unit's rule is called IAdUnit and reads IAd_Unit.
  const Case cases[] = {
      {"a version of 0 is no version", [] { GameData::web_config_version = 1; }, "CongfigVersion",
       R"({"CongfigVersion":0})", [] { EXPECT_EQ(GameData::web_config_version, 1); }},
      {"an older version is kept out", [] { GameData::web_config_version = 6; }, "CongfigVersion",
       R"({"CongfigVersion":5})", [] { EXPECT_EQ(GameData::web_config_version, 6); }},
      {"the same app id clears no mark",
       [] {
         // A new app id clears both of these, as the type 1 configuration above shows. Receiving
         // the same id again must not, or each reply would bring back an offer the player has
         // already seen.
         GameData::tujian_appId = "same";
         GameData::SaveIntPrefs("same_tui", 1);
         GameData::SaveIntPrefs("LastPopTuiTimes", 50);
       },
       "TuiAppId", R"({"TuiAppId":"same"})",
       [this] {
         EXPECT_EQ(prefs().GetInt("same_tui"), 1);
         EXPECT_EQ(prefs().GetInt("LastPopTuiTimes"), 50);
       }},
      {"a null advertising unit changes nothing", [] { GameData::IAd_Unit = "kept-unit-id"; },
       "IAdUnit", R"({"IAd_Unit":null})", [] { EXPECT_EQ(GameData::IAd_Unit, "kept-unit-id"); }},
      {"an empty advertising unit changes nothing", [] { GameData::IAd_Unit = "kept-unit-id"; },
       "IAdUnit", R"({"IAd_Unit":""})", [] { EXPECT_EQ(GameData::IAd_Unit, "kept-unit-id"); }},
      {"an interval of 0 is kept out", [] { GameData::update_time_cha = 30; }, "Submit_Cha",
       R"({"Submit_Cha":0})", [] { EXPECT_EQ(GameData::update_time_cha, 30); }},
      {"the same InAdShow stores nothing", [] { GameData::InAdShow = 1; }, "InAdShow",
       R"({"InAdShow":1})", [this] { EXPECT_FALSE(prefs().HasKey("InAdShow")); }},
      {"level strings keep nothing", [] { LevelConfig::unlock_level = 1; }, "LevelScoreString",
       R"({"LevelScoreString":"5|5|5"})",
       [this] { EXPECT_FALSE(prefs().HasKey("LevelScoreString")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The rule gets the reply both as text and parsed, because some rules look at the text first.
    bridge->SaveKeyValue(c.key, c.reply, json::parse(c.reply));
    c.check();
  }
  // The version and the rating id are read only when the reply's text names them.
  GameData::web_config_version = 1;
  bridge->SaveKeyValue("CongfigVersion", "{}", json{{"CongfigVersion", 8}});
  EXPECT_EQ(GameData::web_config_version, 1);
  bridge->SaveKeyValue("iosid", "{}", json{{"iosid", "x"}});
  EXPECT_EQ(GameData::RateAppId, "");
}

// The upload clears the pending marks; whatever keeps the server from taking it sets them
// again and keeps them in the store for the next run.
TEST_F(OnlineTest, AnUploadTheServerDidNotTakeIsSentAgainLater) {
  struct Case {
    const char* name;
    std::function<void(TestHttpServer&)> answer;
  };
  // All of these must count as not taken. The HTTP 500 case carries a success state in its body,
  // so the status alone has to decide there, and the case without a state shows that a valid JSON
  // object is not enough.
  const Case cases[] = {
      {"refused", [](TestHttpServer& s) { s.Stop(); }},
      {"HTTP 500", [](TestHttpServer& s) { s.AnswerText(R"({"state":"success"})", 500); }},
      {"an empty reply", [](TestHttpServer& s) { s.AnswerText(""); }},
      {"not JSON", [](TestHttpServer& s) { s.AnswerText("ok", 200, "text/plain"); }},
      {"an error state", [](TestHttpServer& s) { s.AnswerText(R"({"state":"error"})"); }},
      {"no state", [](TestHttpServer& s) { s.AnswerText(R"({"iosid":"x"})"); }},
      {"a reply after the time-out",
       [](TestHttpServer& s) {
         s.AnswerText(R"({"state":"success"})");
         s.Delay(1500ms);
       }},
      {"a reply cut mid-way", [](TestHttpServer& s) { s.AnswerCut(300, 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a server of its own, so a stop, delay or answer set in one does not reach the
    // next. Its address may differ from the last one, hence the new ServerHost.
    TestHttpServer own;
    server.Stop();
    const std::string host = own.StartOnPort(7538);
    ASSERT_FALSE(host.empty());
    GameData::ServerHost = "http://" + host + "/";
    c.answer(own);
    GameConfig::GemChange = true;
    GameData::CanSubmitToServer[0] = true;
    GameData::SaveDataToServer();
    // The marks are already cleared when the upload is sent, before Settle lets a reply in.
    EXPECT_FALSE(GameConfig::GemChange);
    EXPECT_FALSE(GameData::CanSubmitToServer[0]);
    Settle();
    EXPECT_TRUE(GameConfig::GemChange);
    EXPECT_TRUE(GameData::CanSubmitToServer[0]);
    // 3 is the stored value when the gems and the score are both still to go out.
    EXPECT_EQ(prefs().GetInt("UploadPending"), 3);
    own.Stop();
  }
}

TEST_F(OnlineTest, AnUploadLostAtQuitGoesOutInTheNextRun) {
  StartServer();
  server.Stop();  // the server is down for this run
  GameData::CanSubmitToServer[0] = true;
  GameData::SaveDataToServer();
  // No frame runs between the upload and the quit, so its failure has not been seen yet. The score
  // must still be stored as pending.
  scene.ApplicationQuit();
  // The process ends: its scene and requests are gone.
  scene.Clear();
  engine::Web::Reset();

  StartGame();
  // Only the score was marked in the lost run, so the gems must not come back as changed.
  EXPECT_FALSE(GameConfig::GemChange);
  EXPECT_TRUE(GameData::CanSubmitToServer[0]) << "the score is still to go out";
  // Clearing the scene removed the old bridge, so the new run needs one before it can upload.
  bridge = scene.Create("AndInterface")->AddComponent<AndroidInterface>();
  GameData::GameInterface = bridge;
  TestHttpServer up;
  const std::string host = up.StartOnPort(7538);
  ASSERT_FALSE(host.empty());
  GameData::ServerHost = "http://" + host + "/";
  up.AnswerText(R"({"state":"success"})");
  // The test sets no mark here: the one restored from the store is what makes this upload go out.
  GameData::SaveDataToServer();
  Settle();
  EXPECT_FALSE(GameData::CanSubmitToServer[0]);
  EXPECT_EQ(prefs().GetInt("UploadPending"), 0);
  ASSERT_EQ(up.seen().size(), 1u);

  // Starting once more reads the store again, which shows that the cleared mark was saved and not
  // just changed in memory.
  StartGame();
  EXPECT_FALSE(GameData::CanSubmitToServer[0]) << "a taken upload is not sent again";
  EXPECT_FALSE(GameConfig::GemChange);
}

}  // namespace

TEST_F(OnlineTest, TheKeyTheServerGivesGoesWithEveryLaterRequestOfTheDevice) {
  StartServer();
  const std::string key = "0123456789abcdef0123456789abcdef";
  // The first reply brings a text that is no key, to show that it is dropped; the 32 hex digits of
  // the second are kept.
  server.AnswerText(R"({"state":"success","type":0,"DeviceKey":"not a key"})");
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(prefs().GetString(PhoneInterface::kDeviceKeyPref), "") << "a malformed key is not kept";
  server.AnswerText(R"({"state":"success","type":0,"DeviceKey":")" + key + "\"}");
  bridge->RequestGameData();
  Settle();
  EXPECT_EQ(prefs().GetString(PhoneInterface::kDeviceKeyPref), key);
  bridge->SaveLeveStarAndScore(900, "1", "1");
  Settle();
  const std::string body = server.seen().back().body;
  // The key's place in the form is checked along with its value: right after phoneId and before
  // the gems.
  EXPECT_NE(body.find("&phoneId=device-1&deviceKey=" + key + "&gems="), std::string::npos) << body;
}

TEST_F(OnlineTest, AnUploadCarriesTheSessionsRecordingUntilAServerRefusesOne) {
  StartServer();
  std::vector<int> asked;
  // Stands in for the session's recorder and notes each score it is asked about, so the test can
  // tell when no recording was requested at all.
  PhoneInterface::Recording = [&](int score) {
    asked.push_back(score);
    return std::string("UmVjb3JkaW5n");
  };
  server.AnswerText(R"({"state":"success"})");
  bridge->SaveLeveStarAndScore(900, "1", "1");
  Settle();
  EXPECT_NE(server.seen().back().body.find("&Emails=ann%40example.org&replay=UmVjb3JkaW5n"),
            std::string::npos)
      << server.seen().back().body;
  // An older server's limits refuse the long field: the next uploads go without it.
  server.AnswerText("too large", 413, "text/plain");
  bridge->SaveLeveStarAndScore(950, "1", "1");
  Settle();
  // The server would take an upload again, but after one 413 the recording stays out of the next
  // one too.
  server.AnswerText(R"({"state":"success"})");
  bridge->SaveLeveStarAndScore(950, "1", "1");
  Settle();
  EXPECT_EQ(server.seen().back().body.find("replay="), std::string::npos);
  // Three uploads but only two questions: the third does not even ask for a recording.
  EXPECT_EQ(asked, (std::vector<int>{900, 950}));
  // The hook is static and refers to the local list asked, so it must be taken away before this
  // test returns.
  PhoneInterface::Recording = nullptr;
}
