/*
 * These tests pin where the engine keeps its files, how the device identifier is made and kept,
 * and in which order settings win. Each test starts from ResetAllState and points DataFolder at a
 * scratch folder with SetOverride, because Device finds its "device-id" file through that folder.
 * Device::Reset stands for a new start of the program: the identifier held in memory goes, and the
 * next call has to use the file. Log::Take empties the log as it reads, so a count of lines covers
 * what was logged since the previous Take.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "common/CleanState.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Settings.h"

using engine::DataFolder;
using engine::Device;
using engine::Log;
using engine::Settings;

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvVar {
 public:
  // A null value clears the variable. The old value is copied into a string because setenv may
  // invalidate the pointer getenv returned. Only the pointer to the name is kept, so the name must
  // outlive this object, as a literal does.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist, so it is removed again, while one that was
  // set to an empty string comes back as empty.
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  TempFolder dir;
};

TEST_F(DataFolderTest, ChoosesOverrideThenXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string override;
    std::string want;
  } cases[] = {
      {"/x/data", "/home/p", "", "/x/data/pairlink"},
      {nullptr, "/home/p", "", "/home/p/.local/share/pairlink"},
      // A relative XDG_DATA_HOME is not valid and is ignored.
      {"relative/data", "/home/p", "", "/home/p/.local/share/pairlink"},
      {"", "/home/p", "", "/home/p/.local/share/pairlink"},
      {"/x/data", "/home/p", "/given/dir", "/given/dir"},
  };
  for (const Case& c : cases) {
    // Both guards end with each turn of the loop, so every row starts from the real environment
    // and not from the row before.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    DataFolder::SetOverride(c.override);
    EXPECT_EQ(DataFolder::Path(), c.want) << (c.xdg ? c.xdg : "(unset)") << " " << c.override;
    EXPECT_EQ(DataFolder::File("prefs.sqlite"), c.want + "/prefs.sqlite");
  }
}

TEST_F(DataFolderTest, EnsureCreatesNestedFolders) {
  DataFolder::SetOverride(dir.File("a/b/c"));
  EXPECT_TRUE(DataFolder::Ensure());
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/c")));
  TempFolder::Write(dir.File("file"), "x");
  // "file" is a plain file, so no folder can be made below it and Ensure has to report failure.
  DataFolder::SetOverride(dir.File("file/below"));
  EXPECT_FALSE(DataFolder::Ensure());
}

TEST_F(DataFolderTest, DeviceIdIsMadeOnceAndKept) {
  DataFolder::SetOverride(dir.File("data"));
  std::string id = Device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(TempFolder::Read(dir.File("data/device-id")), id + "\n");
  // A later run reads it back instead of making a new one.
  Device::Reset();
  EXPECT_EQ(Device::UniqueIdentifier(), id);

  // Another installation gets another identifier.
  Device::Reset();
  // The folder changes after Reset; with the identifier still in memory, the new folder would not
  // be looked at.
  DataFolder::SetOverride(dir.File("other"));
  EXPECT_NE(Device::UniqueIdentifier(), id);
}

TEST_F(DataFolderTest, DamagedDeviceIdFileIsReplaced) {
  DataFolder::SetOverride(dir.path());
  TempFolder::Write(dir.File("device-id"), "not an id\n");
  std::string id = Device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(TempFolder::Read(dir.File("device-id")), id + "\n");
}

TEST_F(DataFolderTest, DeviceIdWithoutWritableFolderLastsTheRun) {
  TempFolder::Write(dir.File("file"), "x");
  // The folder cannot be created, so the identifier lives in memory only. Two calls agree, and the
  // one log line shows that the second call does not complain again.
  DataFolder::SetOverride(dir.File("file/data"));
  std::string id = Device::UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(Device::UniqueIdentifier(), id);
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("device id"), std::string::npos) << lines[0];
}

TEST_F(DataFolderTest, AFailedDeviceIdWriteLeavesNoTemporaryFileBehind) {
  SmallDisk disk(64 << 10);
  if (!disk.ok()) GTEST_SKIP() << "no full-disk test: " << disk.why();
  disk.Fill();
  DataFolder::SetOverride(disk.path());
  // Each turn is a fresh start on the full disk. Both must still give an identifier, and neither
  // may leave a partly written file beside "filler".
  for (int start = 0; start < 2; ++start) {
    Device::Reset();
    EXPECT_EQ(Device::UniqueIdentifier().size(), 32u);
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(disk.path()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"filler"});
  EXPECT_EQ(Log::Take().size(), 2u) << "each start says the id is not kept";
}

TEST_F(DataFolderTest, ScreenSizeFromProgramElseCamera) {
  {
    engine::Scene scene;
    scene.camera().pixelWidth = 720;
    scene.camera().pixelHeight = 1280;
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::ScreenHeight(), 1280);
    // Zero is a real size here: once the program has set 0 by 0, the camera's 720 by 1280 no
    // longer counts.
    Device::SetScreenSize(0, 0);
    EXPECT_EQ(Device::ScreenWidth(), 0);
    EXPECT_EQ(Device::ScreenHeight(), 0);
  }
}

TEST_F(DataFolderTest, SettingsLayers) {
  Settings::SetDefault("server_host", "http://default/");
  Settings::SetDefault("feedback_url", "https://default/feedback");
  TempFolder::Write(dir.File("settings.json"),
                    R"({"server_host": "http://file/", "image_host": "http://img/", "n": 5})");
  EXPECT_TRUE(Settings::LoadFile(dir.File("settings.json")));
  // Only the first "=" splits name from value, so the value keeps the "=" of its own "?a=b".
  EXPECT_TRUE(Settings::ApplyOption("image_host=http://option/?a=b"));
  EXPECT_EQ(Settings::Get("server_host"), "http://file/");
  EXPECT_EQ(Settings::Get("feedback_url"), "https://default/feedback");
  EXPECT_EQ(Settings::Get("image_host"), "http://option/?a=b");
  // The file gives n as the number 5, not as text. It is skipped with one log line naming it, and
  // the rest of the file still loads.
  EXPECT_EQ(Settings::Get("n", "none"), "none");
  EXPECT_EQ(Settings::Get("missing", "fb"), "fb");
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"n\""), std::string::npos) << lines[0];
}

TEST_F(DataFolderTest, BadSettingsFileKeepsDefaults) {
  Settings::SetDefault("server_host", "http://default/");
  // The first text does not parse; the other two are valid JSON but not an object, and are refused
  // in the same way.
  for (const char* text : {"{ not json", "[\"a\"]", "\"text\""}) {
    TempFolder::Write(dir.File("settings.json"), text);
    EXPECT_FALSE(Settings::LoadFile(dir.File("settings.json"))) << text;
    EXPECT_EQ(Settings::Get("server_host"), "http://default/") << text;
    EXPECT_EQ(Log::Take().size(), 1u) << text;
  }
  // A file that does not exist also gives false but logs nothing, unlike a broken one.
  EXPECT_FALSE(Settings::LoadFile(dir.File("missing.json")));
  EXPECT_TRUE(Log::Take().empty());
  for (const char* option : {"novalue", "=x"}) EXPECT_FALSE(Settings::ApplyOption(option));
  EXPECT_TRUE(Settings::ApplyOption("empty="));
  // An empty value counts as set, so the fallback is not used.
  EXPECT_EQ(Settings::Get("empty", "fb"), "");
}

}  // namespace
