/*
 * Checks who may act for a device once it has a key, and how the creation of new devices is
 * limited. Requests are encoded as form fields and handed straight to HandleGameRequest with a
 * store and an optional rate limit, so no HTTP server runs. A device without a key gets one in its
 * first accepted reply and has to send it back from then on. The DeviceKeys tests run on both
 * backends, while the last two tests check RateLimit and ClientAddress alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BackendFixture.h"
#include "server/DeviceKey.h"
#include "server/Protocol.h"

namespace server {
namespace {

using nlohmann::json;
using server_test::Encode;
using server_test::Fields;
using server_test::GameDataForm;
using server_test::UploadForm;
using server_test::With;

class DeviceKeys : public server_test::BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // GTEST_SKIP in the base SetUp returns from that function alone; without this check a skipped
    // PostgreSQL run would go on to open a store with no database.
    if (IsSkipped()) return;
    store_ = OpenStore();
    config_ = SampleConfig();
  }

  Reply Raw(const Fields& fields, const std::string& client = "10.0.0.1") {
    GameContext context{1000, client, limit_.get()};
    return HandleGameRequest(Encode(fields), config_, *store_, context);
  }
  json Send(const Fields& fields, int expected_status, const std::string& client = "10.0.0.1") {
    Reply reply = Raw(fields, client);
    EXPECT_EQ(reply.status, expected_status) << reply.body;
    // With exceptions off, a body that is not JSON gives a discarded value instead of a throw.
    return json::parse(reply.body, nullptr, false);
  }
  static Fields Keyed(const Fields& fields, const std::string& key) {
    return With(fields, "deviceKey", key.c_str());
  }

  // Destroyed before the base class's folder and database, which the store relies on.
  std::unique_ptr<Store> store_;
  // Null unless a test sets it; requests then go in without a limit on new devices.
  std::unique_ptr<RateLimit> limit_;
  OnlineConfig config_;
};

TEST_P(DeviceKeys, AnActivatedDeviceAnswersOnlyToItsOwnKey) {
  json first = Send(GameDataForm("dev"), 200);
  ASSERT_TRUE(first["DeviceKey"].is_string()) << first;
  const std::string key = first["DeviceKey"];
  EXPECT_TRUE(IsDeviceKey(key));
  EXPECT_EQ(first["Gems"], config_.activation_gems);
  std::string other = NewDeviceKey();
  struct Case {
    const char* name;
    Fields form;
    int status;
  };
  // The cases run in order against one device. The refused uploads carry 99999 so that a kept one
  // would show in the record, which must end at the 700 sent with the right key. A malformed key
  // is a 400, so it skips the check for kRefusedKey.
  const Case cases[] = {
      {"game data without a key", GameDataForm("dev"), 403},
      {"game data with another key", Keyed(GameDataForm("dev"), other), 403},
      {"upload without a key", UploadForm("dev", 99999, 500), 403},
      {"upload with another key", Keyed(UploadForm("dev", 99999, 500), other), 403},
      {"upload with a malformed key", Keyed(UploadForm("dev", 99999, 500), "XYZ"), 400},
      {"upload with its key", Keyed(UploadForm("dev", 700, 5), key), 200},
      {"game data with its key", Keyed(GameDataForm("dev"), key), 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json reply = Send(c.form, c.status);
    if (c.status == 403) {
      EXPECT_EQ(reply["state"], "error");
      EXPECT_EQ(reply["error_type"], kRefusedKey);
    }
    EXPECT_FALSE(reply.contains("DeviceKey")) << "only a device without a key gets one";
    EXPECT_FALSE(reply.contains("Gems")) << "the gift was given once";
  }
  std::optional<DeviceRecord> record = store_->Find("dev");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->best_score, 700) << "no refused upload was kept";
  EXPECT_EQ(record->gems, 5);
  EXPECT_EQ(record->key_hash, KeyHash(key)) << "the hash is stored, never the key";
  EXPECT_NE(record->key_hash.find(key), 0u);
}

TEST_P(DeviceKeys, ADeviceFromBeforeKeysGetsOneOnItsNextUploadFirstComeFirstServed) {
  // Written straight to the store, past HandleGameRequest, so the device exists and has no key
  // yet.
  store_->Activate("old", {}, true, 5);
  store_->SaveUpload("old", {}, {300, 2, "", ""}, 6);
  json taken = Send(UploadForm("old", 400, 3), 200);
  ASSERT_TRUE(taken["DeviceKey"].is_string()) << taken;
  const std::string key = taken["DeviceKey"];
  // Raw is used here because the note is part of the Reply and not of the JSON that Send returns.
  Reply note = Raw(Keyed(UploadForm("old", 410, 3), key));
  EXPECT_EQ(note.status, 200);
  EXPECT_EQ(note.note.find(key), std::string::npos) << "keys are never logged";
  EXPECT_EQ(Send(UploadForm("old", 999, 3), 403)["error_type"], kRefusedKey)
      << "whoever came second, without the key, is refused";
  EXPECT_EQ(store_->Find("old")->best_score, 410);
  EXPECT_FALSE(Send(Keyed(GameDataForm("old"), key), 200).contains("Gems"));
}

TEST_P(DeviceKeys, NewDevicesPerAddressAreRateLimitedAndKnownDevicesAreNot) {
  // Two new devices may come from one address: a and b use them up, one through game data and one
  // through an upload. At two a minute the next is 30 seconds away, so c and d are refused.
  limit_ = std::make_unique<RateLimit>(2);
  std::string key = Send(GameDataForm("a"), 200, "10.0.0.1")["DeviceKey"];
  Send(UploadForm("b", 5, 0), 200, "10.0.0.1");
  json refused = Send(GameDataForm("c"), 429, "10.0.0.1");
  EXPECT_EQ(refused["error_type"], kTooManyNew);
  EXPECT_FALSE(store_->Find("c")) << "a refused device is not created";
  EXPECT_EQ(Send(UploadForm("d", 5, 0), 429, "10.0.0.1")["error_type"], kTooManyNew);
  // The same c passes from a second address, as the limit is counted per address, and a, known by
  // now, still passes from the used-up one.
  Send(GameDataForm("c"), 200, "10.0.0.2");
  Send(Keyed(UploadForm("a", 50, 1), key), 200, "10.0.0.1");
}

INSTANTIATE_ON_BOTH_BACKENDS(DeviceKeys);

TEST(RateLimitBucket, RefillsAtItsRateUpToItsBurst) {
  RateLimit limit(60, 3);  // one a second, three at once
  // Take is given the time, so the test covers ten minutes without sleeping.
  auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("a", t0)) << i;
  EXPECT_FALSE(limit.Take("a", t0));
  EXPECT_TRUE(limit.Take("b", t0)) << "each address has its own bucket";
  // At one token a second, 900 ms give 0.9 of a token, which is not enough. After 1900 ms there
  // are 1.9; one is taken, and the 0.95 left at 1950 ms is refused again.
  EXPECT_FALSE(limit.Take("a", t0 + std::chrono::milliseconds(900)));
  EXPECT_TRUE(limit.Take("a", t0 + std::chrono::milliseconds(1900)));
  EXPECT_FALSE(limit.Take("a", t0 + std::chrono::milliseconds(1950)));
  // Ten minutes would bring 600 tokens, but the bucket stops at its burst of three.
  auto later = t0 + std::chrono::minutes(10);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Take("a", later)) << "full again, not more";
  EXPECT_FALSE(limit.Take("a", later));
  RateLimit none(0);
  EXPECT_FALSE(none.Take("a", t0));
}

// The name passed along counts only when the connection comes from the configured balancer. From
// another address, with no balancer configured or with no name given, the connection's own address
// is used.
TEST(ClientAddressOf, OnlyTheConfiguredBalancerNamesTheClient) {
  std::string real = "203.0.113.9";
  EXPECT_EQ(ClientAddress("127.0.0.1", &real, "127.0.0.1"), real);
  EXPECT_EQ(ClientAddress("198.51.100.1", &real, "127.0.0.1"), "198.51.100.1");
  EXPECT_EQ(ClientAddress("127.0.0.1", &real, ""), "127.0.0.1");
  EXPECT_EQ(ClientAddress("127.0.0.1", nullptr, "127.0.0.1"), "127.0.0.1");
}

}  // namespace
}  // namespace server
