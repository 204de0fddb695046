/*
 * Checks how configuration text becomes an OnlineConfig and how a ConfigSource follows its file.
 * The parsing tests turn SampleConfig into JSON, edit it and hand the text to ParseConfig, which
 * gives a config or an error text. The ConfigSource tests write a real file in a temp folder and
 * call Refresh themselves after an edit, so they wait for no timer.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "common/TempFolder.h"
#include "server/Config.h"
#include "server/Sample.h"

namespace server {
namespace {

using nlohmann::json;

TEST(Config, TheFileRoundTripsEveryKey) {
  OnlineConfig sample = SampleConfig();
  ConfigResult back = ParseConfig(ConfigToJson(sample).dump());
  ASSERT_TRUE(back.config) << back.error;
  // Both sides are compared as JSON, so the check covers the keys that ConfigToJson writes.
  EXPECT_EQ(ConfigToJson(*back.config), ConfigToJson(sample));
}

TEST(Config, RefusesTyposWrongTypesAndUnsafeNames) {
  json base = ConfigToJson(SampleConfig());
  const struct {
    const char* key;
    json value;
    const char* why;
  } kCases[] = {
      {"InAdshow", 1, "an unknown key"},
      {"InAdShow", "1", "a number given as text"},
      {"InAdShow", 1.5, "a fraction"},
      {"TuiIcon", 5, "a text given as number"},
      {"TuiIcon", "../config", "a picture name with a path"},
      {"FlowTuiIcon", "a/b", "a picture name with a slash"},
      {"TuiAppId", std::string(129, 'x'), "an id past 128 bytes"},
      {"TuiAppId", "a\nb", "an id with a line end"},
      {"version", 0, "a version below 1"},
      {"activationGems", -1, "negative gems"},
      {"appId", nullptr, "a null appId"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    // A fresh copy of the valid base leaves one wrong key as the reason for the refusal. Assigning
    // through [] replaces a key that exists and adds one that does not, such as InAdshow.
    json edited = base;
    edited[c.key] = c.value;
    ConfigResult result = ParseConfig(edited.dump());
    EXPECT_FALSE(result.config);
    EXPECT_FALSE(result.error.empty());
  }
  // version has no default, unlike the keys left out of the last text below.
  json without = base;
  without.erase("version");
  EXPECT_FALSE(ParseConfig(without.dump()).config);
  EXPECT_FALSE(ParseConfig("[1]").config);
  EXPECT_FALSE(ParseConfig("{").config);
  EXPECT_TRUE(ParseConfig(R"({"appId": 3, "version": 1})").config) << "the rest have defaults";
}

TEST(ConfigSource, AnEditIsReadAgainAndABrokenEditKeepsTheLastGoodOne) {
  TempFolder folder;
  std::string file = folder.File("config.json");
  OnlineConfig config = SampleConfig();
  TempFolder::Write(file, ConfigToJson(config).dump());
  std::string error;
  std::unique_ptr<ConfigSource> source = ConfigSource::Open(file, error);
  ASSERT_TRUE(source) << error;
  EXPECT_EQ(source->Current()->version, config.version);

  auto write_later = [&](const std::string& text) {
    // The file's time must change for the edit to be seen.
    auto before = std::filesystem::last_write_time(file);
    TempFolder::Write(file, text);
    // Set by hand to one second past the old time, since two quick writes can get the same
    // timestamp.
    std::filesystem::last_write_time(file, before + std::chrono::seconds(1));
    source->Refresh();
  };
  config.version = 9;
  config.in_ad_show = 0;
  write_later(ConfigToJson(config).dump());
  EXPECT_EQ(source->Current()->version, 9);
  EXPECT_EQ(source->Current()->in_ad_show, 0);

  // Cut off inside the object, like a file read while half written; version stays 9 from the edit
  // before.
  write_later("{ \"appId\": 26, \"version\": ");
  EXPECT_EQ(source->Current()->version, 9);
  std::filesystem::remove(file);
  source->Refresh();
  EXPECT_EQ(source->Current()->version, 9) << "a removed file keeps the last values";
}

TEST(ConfigSource, ABrokenFileAtStartIsAnError) {
  TempFolder folder;
  TempFolder::Write(folder.File("config.json"), "{\"appId\": 26}");
  std::string error;
  EXPECT_FALSE(ConfigSource::Open(folder.File("config.json"), error));
  // The file is valid JSON without version, and the error must name that key.
  EXPECT_NE(error.find("version"), std::string::npos) << error;
  EXPECT_FALSE(ConfigSource::Open(folder.File("none.json"), error));
}

}  // namespace
}  // namespace server
