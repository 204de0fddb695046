/*
 * Checks what the store of devices promises when several servers write to one database: a gift
 * granted once, the highest score kept, a ranked list of verified scores and a stable tag per
 * device. The Stores tests run on both backends, and two stores opened in one test share the same
 * data. The SqliteStore and PostgresStore tests cover what belongs to one backend, such as the
 * write-ahead log or a lost connection, and expect failures to arrive as StoreError.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <pqxx/pqxx>
#include <set>
#include <thread>

#include "BackendFixture.h"
#include "server/Store.h"

namespace server {
namespace {

const DeviceInfo kDevice{"480x800", "Pixel", "a@b.test"};

class Stores : public server_test::BackendTest {};

TEST_P(Stores, RacingActivationsOfOneDeviceGrantTheGiftOnce) {
  // Two stores on one database stand for two server instances behind one balancer.
  std::unique_ptr<Store> first = OpenStore();
  std::unique_ptr<Store> second = OpenStore();
  constexpr int kThreads = 8;
  std::atomic<int> granted{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Odd threads use the first store and even ones the second, so four threads race inside each
      // instance as well as across the two.
      Store& store = t % 2 ? *first : *second;
      for (int round = 0; round < 5; ++round) {
        // An exception that leaves a thread's function ends the whole process, so failures are
        // counted here and checked after the join.
        try {
          if (store.Activate("shared-device", kDevice, true, 10 + round).gift_granted) ++granted;
        } catch (const StoreError&) {
          ++failed;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(granted, 1);
  std::optional<DeviceRecord> record = first->Find("shared-device");
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->gift_given);
}

TEST_P(Stores, RacingUploadsKeepTheHighestScore) {
  std::unique_ptr<Store> first = OpenStore();
  std::unique_ptr<Store> second = OpenStore();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      Store& store = t % 2 ? *first : *second;
      for (int i = 0; i < 25; ++i) {
        store.SaveUpload("racer", kDevice, {t * 100 + i, i, "", ""}, 1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::optional<DeviceRecord> record = second->Find("racer");
  ASSERT_TRUE(record);
  // The highest score comes from the last thread's last round, 3 * 100 + 24 = 324, and 4 threads
  // of 25 rounds make 100 uploads.
  EXPECT_EQ(record->best_score, 324);
  EXPECT_EQ(record->uploads, 100);
}

TEST_P(Stores, TheTopListIsHighestFirstWithTheEarlierDeviceFirstOnATie) {
  std::unique_ptr<Store> store = OpenStore();
  // The two devices that tie on 50 are saved in the opposite order to the expected one, so listing
  // them as inserted would fail.
  store->SaveUpload("late", kDevice, {50, 0, "", ""}, 30);
  store->SaveUpload("early", kDevice, {50, 0, "", ""}, 10);
  store->SaveUpload("best", kDevice, {90, 0, "", ""}, 20);
  store->Activate("never-scored", kDevice, false, 5);
  // With 70 points this device would stand second if unverified scores were ranked.
  store->SaveUpload("unverified", kDevice, {70, 0, "", ""}, 15);
  for (const char* id : {"late", "early", "best"}) {
    server_test::MarkVerified(*store, id, store->Find(id)->best_score);
  }
  std::vector<LeaderEntry> top = store->Top(100);
  ASSERT_EQ(top.size(), 3u) << "devices without a verified score are not listed";
  EXPECT_EQ(top[0].tag, store->Find("best")->tag);
  EXPECT_EQ(top[1].tag, store->Find("early")->tag);
  EXPECT_EQ(top[2].tag, store->Find("late")->tag);
  EXPECT_EQ(store->Top(2).size(), 2u);
}

TEST_P(Stores, TagsAreRandomPerDeviceAndStable) {
  std::unique_ptr<Store> store = OpenStore();
  std::set<std::string> tags;
  for (int i = 0; i < 50; ++i) {
    std::string id = "device-number-" + std::to_string(i);
    // The second upload below scores one more than this one, so the tag is checked across a new
    // best score as well as an activation.
    store->SaveUpload(id, kDevice, {i + 1, 0, "", ""}, 1);
    std::string tag = store->Find(id)->tag;
    EXPECT_EQ(tag.size(), 8u);
    EXPECT_EQ(tag.find("device"), std::string::npos);
    tags.insert(tag);
    store->Activate(id, kDevice, true, 2);
    store->SaveUpload(id, kDevice, {i + 2, 0, "", ""}, 3);
    EXPECT_EQ(store->Find(id)->tag, tag) << "a device keeps its first tag";
  }
  EXPECT_EQ(tags.size(), 50u);
}

TEST_P(Stores, TheDataOutlivesTheStore) {
  // The temporary store is destroyed at the end of this statement, before the next line opens
  // another.
  OpenStore()->SaveUpload("kept", kDevice, {77, 4, "1|2", "3|4"}, 1);
  std::optional<DeviceRecord> record = OpenStore()->Find("kept");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->best_score, 77);
  EXPECT_EQ(record->level_stars, "1|2");
  EXPECT_EQ(record->level_scores, "3|4");
}

INSTANTIATE_ON_BOTH_BACKENDS(Stores);

TEST(SqliteStore, UsesTheWriteAheadLog) {
  TempFolder folder;
  SqliteStore store(folder.File("devices.db"));
  store.SaveUpload("d", kDevice, {1, 1, "", ""}, 1);
  // Looked for while the store is still open, because SQLite deletes the log when the last
  // connection closes cleanly.
  EXPECT_TRUE(std::filesystem::exists(folder.File("devices.db-wal")));
}

TEST(SqliteStore, AFolderThatCannotHoldTheDatabaseIsAStoreError) {
  EXPECT_THROW(SqliteStore("/proc/no-such-folder/devices.db"), StoreError);
}

TEST(PostgresStore, ConnectionsCutByTheServerAreReplaced) {
  if (server_test::PostgresServer().empty()) {
    GTEST_SKIP() << "no PostgreSQL server for this run (PAIRLINK_TEST_POSTGRES is unset)";
  }
  server_test::PostgresDatabase database;
  // One connection: a pool that lost count of a dropped one would wait for it for ever.
  PostgresStore store(database.conninfo(), 1);
  store.SaveUpload("kept", kDevice, {10, 1, "", ""}, 1);
  // What a restart of the database or a failover does to the pool.
  const std::string name = database.conninfo().substr(database.conninfo().rfind('=') + 1);
  // The admin session sits in another database, so the query by name does not end its own
  // connection.
  pqxx::connection admin(server_test::PostgresServer() + " dbname=postgres");
  pqxx::nontransaction(admin).exec_params(
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1", name);
  // Started before the loop, since a call stuck waiting for a connection would never reach an
  // EXPECT.
  server_test::Watchdog watchdog("uploads after the connections were cut", 30);
  int failures = 0;
  for (int score : {20, 30, 40}) {
    try {
      store.SaveUpload("kept", kDevice, {score, 1, "", ""}, 2);
    } catch (const StoreError&) {
      ++failures;  // the call on a cut connection fails; the next one connects again
    }
  }
  EXPECT_EQ(failures, 1) << "only the call on the cut connection fails";
  EXPECT_EQ(store.Find("kept")->best_score, 40);
}

TEST(PostgresStore, AnUnreachableServerIsAStoreErrorThatHidesThePassword) {
  try {
    PostgresStore store("host=127.0.0.1 port=1 password=hunter2 connect_timeout=2");
    FAIL() << "connected to port 1";
  } catch (const StoreError& error) {
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
  }
  try {
    // This string fails while it is parsed, as its last word has no equals sign, whereas the one
    // above parses and fails on connecting.
    PostgresStore store("password=hunter2 nonsense");
    FAIL() << "took a malformed connection string";
  } catch (const StoreError& error) {
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace server
