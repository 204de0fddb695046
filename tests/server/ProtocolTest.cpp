/*
 * Sends encoded forms directly to the request handler and checks the JSON answers together with
 * what the store holds afterwards, with no HTTP in between. The fixture supplies a store, a sample
 * configuration and the device keys, and its Send helper carries a form through signing, handling
 * and parsing. Time is passed in as a plain number, so the stored times can be checked exactly. A
 * separate store that fails on every call shows how a storage error is reported.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BackendFixture.h"
#include "server/Protocol.h"

namespace server {
namespace {

using nlohmann::json;
using server_test::ConfigForm;
using server_test::Encode;
using server_test::Fields;
using server_test::GameDataForm;
using server_test::UploadForm;
using server_test::With;

// Parameterised by backend: each test gets a store opened for the backend in turn, so the same
// expectations hold for all of them.
class Protocol : public server_test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip in the base SetUp returns from that function only, so this one has to stop by itself
    // before it opens a store.
    if (IsSkipped()) return;
    store_ = OpenStore();
    config_ = SampleConfig();
  }

  // Signs the form, handles it and hands the answer to keys_, so a device's later requests can
  // build on earlier answers. Tests that need a body exactly as written call HandleGameRequest
  // themselves.
  json Send(const Fields& fields, int expected_status = 200, int64_t now = 1000) {
    Reply reply = HandleGameRequest(Encode(keys_.Sign(fields)), config_, *store_, now);
    EXPECT_EQ(reply.status, expected_status) << reply.body;
    // Parsing without exceptions lets the next check report a broken body together with its text.
    json parsed = json::parse(reply.body, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << reply.body;
    keys_.Keep(fields, parsed);
    return parsed;
  }

  server_test::DeviceKeys keys_;
  std::unique_ptr<Store> store_;
  OnlineConfig config_;
};

TEST_P(Protocol, AConfigurationRequestGetsEveryValueWithItsJsonType) {
  json reply = Send(ConfigForm("0"));
  EXPECT_EQ(reply["state"], "success");
  EXPECT_EQ(reply["type"], 1);
  const char* kNumbers[] = {"CongfigVersion", "updateVer", "Submit_Cha",
                            "InAdShow",       "TuiRate",   "IAd_Show"};
  const char* kTexts[] = {"iosid",    "TuiIcon",     "TuiAppId",
                          "IAd_Unit", "FlowTuiIcon", "FlowTuiAppleId"};
  // The types are checked apart from the values, since a number sent as a string would be a
  // different answer to the game.
  for (const char* key : kNumbers) {
    EXPECT_TRUE(reply[key].is_number_integer()) << key;
  }
  for (const char* key : kTexts) {
    EXPECT_TRUE(reply[key].is_string()) << key;
  }
  EXPECT_EQ(reply["CongfigVersion"], config_.version);
  EXPECT_EQ(reply["updateVer"], config_.version);
  EXPECT_EQ(reply["InAdShow"], config_.in_ad_show);
  EXPECT_EQ(reply["TuiIcon"], config_.tui_icon);
  EXPECT_EQ(reply["FlowTuiAppleId"], config_.flow_tui_apple_id);
}

TEST_P(Protocol, TheCurrentVersionGetsTypeZeroWithOnlyTheVersion) {
  json reply = Send(ConfigForm(std::to_string(config_.version)));
  EXPECT_EQ(reply, (json{{"state", "success"}, {"type", 0}, {"CongfigVersion", config_.version}}));
  // A client version above the configured one gets the full configuration as well: the versions
  // are compared for equality, not order.
  EXPECT_EQ(Send(ConfigForm(std::to_string(config_.version + 1)))["type"], 1)
      << "only an equal version is current";
}

TEST_P(Protocol, AWrongAppIdIsAnErrorWithItsTypeForEveryRequest) {
  // One form of each kind is sent, so the check cannot be tied to a single request type.
  for (const Fields& form : {ConfigForm(), GameDataForm("d"), UploadForm("d", 10, 1)}) {
    json reply = Send(With(form, "appId", "27"));
    EXPECT_EQ(reply["state"], "error");
    EXPECT_EQ(reply["error_type"], kWrongApp);
  }
  EXPECT_FALSE(store_->Find("d")) << "a refused request stores nothing";
}

TEST_P(Protocol, TheFirstActivationGrantsTheGemsOncePerDevice) {
  json first = Send(GameDataForm("dev-a"));
  EXPECT_EQ(first["state"], "success");
  EXPECT_EQ(first["Gems"], config_.activation_gems);
  EXPECT_EQ(first["type"], 0) << "nothing stored to restore yet";
  EXPECT_TRUE(first["iosid"].is_string());

  json again = Send(GameDataForm("dev-a"));
  EXPECT_EQ(again["state"], "success");
  EXPECT_FALSE(again.contains("Gems")) << again;
  EXPECT_EQ(Send(GameDataForm("dev-b"))["Gems"], config_.activation_gems) << "another device";

  std::optional<DeviceRecord> record = store_->Find("dev-a");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->activated);
  EXPECT_TRUE(record->gift_given);
}

TEST_P(Protocol, NoGemsConfiguredGrantsNothingAndLeavesTheGiftForLater) {
  config_.activation_gems = 0;
  // Indexing a missing member of this temporary yields null, so the check holds whether Gems is
  // absent or null.
  EXPECT_FALSE(Send(GameDataForm("dev"))["Gems"].is_number());
  // The first request gave nothing, so the gift must still be due for the same device once an
  // amount is configured.
  config_.activation_gems = 4;
  EXPECT_EQ(Send(GameDataForm("dev"))["Gems"], 4);
}

TEST_P(Protocol, UploadsKeepTheBestScoreAndTheLastGems) {
  EXPECT_EQ(Send(UploadForm("dev", 500, 9), 200, 100)["state"], "success");
  // The later upload has the lower score and fewer gems: the best stays at 500, the gems drop to
  // 2, and only last_seen moves, from 100 to 200.
  Send(UploadForm("dev", 300, 2), 200, 200);
  std::optional<DeviceRecord> record = store_->Find("dev");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->best_score, 500);
  EXPECT_EQ(record->gems, 2);
  EXPECT_EQ(record->uploads, 2);
  EXPECT_EQ(record->first_seen, 100);
  EXPECT_EQ(record->last_seen, 200);
  EXPECT_FALSE(record->activated) << "an upload alone does not activate";
  EXPECT_EQ(record->device.ratio, "480x800");
  EXPECT_EQ(record->device.emails, "player@example.test");
  Send(UploadForm("dev", 800, 0));
  EXPECT_EQ(store_->Find("dev")->best_score, 800);
}

TEST_P(Protocol, AGameDataRequestRestoresTheStoredScoreAndLevelStrings) {
  // The upload stores progress without activating the device, so the next request must both
  // restore it with type 2 and grant the first gift.
  Send(UploadForm("dev", 4321, 3));
  json reply = Send(GameDataForm("dev"));
  EXPECT_EQ(reply["type"], 2);
  EXPECT_EQ(reply["score"], "4321") << "the score is a string of digits";
  EXPECT_EQ(reply["LevelScoreString"], "900|800|700");
  EXPECT_EQ(reply["LevelStarString"], "3|2|1");
  EXPECT_EQ(reply["Gems"], config_.activation_gems) << "never activated before, so the gift is due";
}

TEST_P(Protocol, MalformedRequestsAreErrorsAndStoreNothing) {
  // In order: an empty body, missing fields, a bad percent escape, a line break inside a value, a
  // score that is no number, 9000 letters without a field, and a field given twice.
  const std::string cases[] = {
      "",
      "synctype=updatedata",
      "synctype=updatedata&appId=26&phoneType=android&phoneId=x%zz",
      Encode(With(GameDataForm("dev"), "Ratio", "1x1\n")),
      Encode(With(UploadForm("dev", 1, 1), "score", "many")),
      std::string(9000, 'a'),
      Encode(GameDataForm("dev")) + "&phoneId=other",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body.substr(0, 80));
    Reply reply = HandleGameRequest(body, config_, *store_, 1);
    EXPECT_EQ(reply.status, 400);
    json parsed = json::parse(reply.body);
    EXPECT_EQ(parsed["state"], "error");
    EXPECT_EQ(parsed["error_type"], kBadRequest);
  }
  EXPECT_FALSE(store_->Find("dev"));
  // The repeated phoneId must be refused as a whole, so neither of its two values may become a
  // device.
  EXPECT_FALSE(store_->Find("other"));
}

TEST_P(Protocol, TextsAreStoredAsSentWhateverTheyHold) {
  // The name mixes a quote, SQL text and a two-byte UTF-8 character, and must come back byte for
  // byte.
  const std::string name = "Robert'); DROP TABLE devices;-- \xC3\xA9";
  Send(With(GameDataForm("id'\"\\%_"), "PName", name.c_str()));
  std::optional<DeviceRecord> record = store_->Find("id'\"\\%_");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->device.pname, name);
  // If the stored id were used as a LIKE pattern, its final underscore would match the x asked for
  // here.
  EXPECT_FALSE(store_->Find("id'\"\\%x")) << "no pattern matching on ids";
}

// Parameterised tests do not run until they are instantiated, and this gives them their backends.
INSTANTIATE_ON_BOTH_BACKENDS(Protocol);

// A database that fails every call, as a full disk or a lost server does.
class FailingStore : public Store {
 public:
  Activation Activate(const std::string&, const DeviceInfo&, const Credentials&, bool,
                      int64_t) override {
    Fail();
  }
  KeyOutcome SaveUpload(const std::string&, const DeviceInfo&, const Credentials&, const Upload&,
                        int64_t) override {
    Fail();
  }
  std::vector<LeaderEntry> Top(int) override { Fail(); }
  std::optional<DeviceRecord> Find(const std::string&) override { Fail(); }
  std::optional<OwnEntry> FindByKeyTag(const std::string&) override { Fail(); }
  std::optional<VerifyJob> TakeJob(int64_t, int64_t) override { Fail(); }
  void FinishJob(const VerifyJob&, std::optional<int64_t>) override { Fail(); }
  int64_t QueuedJobs() override { Fail(); }

 private:
  // Since Fail is marked as never returning, the overrides with a result need no return statement
  // after calling it.
  [[noreturn]] static void Fail() { throw StoreError("disk I/O error"); }
};

TEST(ProtocolStorage, AFailingDatabaseAnswersAStorageErrorTheGameCanRetry) {
  FailingStore store;
  // Both kinds of request that touch the store are tried, as they reach it through different
  // calls.
  for (const Fields& form : {GameDataForm("d"), UploadForm("d", 5, 1)}) {
    Reply reply = HandleGameRequest(Encode(form), SampleConfig(), store, 1);
    EXPECT_EQ(reply.status, 503);
    json parsed = json::parse(reply.body);
    EXPECT_EQ(parsed["state"], "error");
    EXPECT_EQ(parsed["error_type"], kStorage);
    EXPECT_EQ(reply.body.find("disk"), std::string::npos) << "the cause is logged, not sent";
    EXPECT_NE(reply.note.find("disk I/O error"), std::string::npos);
  }
  // The same broken store is passed here, so a 200 proves that this request does not call it.
  EXPECT_EQ(HandleGameRequest(Encode(ConfigForm()), SampleConfig(), store, 1).status, 200)
      << "the configuration needs no database";
}

}  // namespace
}  // namespace server
