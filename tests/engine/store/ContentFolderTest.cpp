/*
 * Checks where ContentFolder looks for the program's content and which place wins. The first test
 * goes through Path, which depends on an override, an environment variable and the running
 * program's folder. The second gives FindFor a made-up install tree, so it needs none of these.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/CleanState.h"
#include "common/TempFolder.h"
#include "engine/store/ContentFolder.h"

using engine::ContentFolder;

namespace {

// Takes the environment variable away for the length of a test and puts it back afterwards, so a
// value set by whoever runs the tests neither decides a result nor gets lost.
class ContentFolderLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // The value is copied before unsetenv, since the pointer from getenv may not survive it. The
    // optional keeps a variable that was set but empty apart from one that was not set, and
    // TearDown restores either.
    if (const char* old = getenv("PAIRLINK_CONTENT_DIR")) env_ = old;
    unsetenv("PAIRLINK_CONTENT_DIR");
  }
  void TearDown() override {
    env_ ? setenv("PAIRLINK_CONTENT_DIR", env_->c_str(), 1) : unsetenv("PAIRLINK_CONTENT_DIR");
    ContentFolder::Reset();
  }
  std::optional<std::string> env_;
};

TEST_F(ContentFolderLookup, TheOverrideComesFirstThenTheEnvironmentThenTheProgramsFolder) {
  const std::filesystem::path exe = ContentFolder::ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  // The build bakes next to the programs, so a test program finds that folder by itself.
  const std::string beside = (exe / "baked").lexically_normal().string();
  ASSERT_TRUE(std::filesystem::exists(beside + "/index.json")) << "the build bakes " << beside;
  EXPECT_EQ(ContentFolder::Path(), beside);
  EXPECT_EQ(ContentFolder::File("index.json"), beside + "/index.json");

  TempFolder env, given;
  setenv("PAIRLINK_CONTENT_DIR", env.path().c_str(), 1);
  // Path has already answered once above, so the lookup is reset after the environment changes;
  // SetOverride below needs no such call.
  ContentFolder::Reset();
  EXPECT_EQ(ContentFolder::Path(), env.path()) << "the environment, used as given";
  ContentFolder::SetOverride(given.path());
  EXPECT_EQ(ContentFolder::Path(), given.path()) << "the override beats the environment";
  ContentFolder::SetOverride("");
  EXPECT_EQ(ContentFolder::Path(), env.path()) << "and an empty override looks again";
}

TEST_F(ContentFolderLookup, AnInstalledProgramFindsItsShareFolderAndOnlyAFolderWithAnIndex) {
  TempFolder root;
  namespace fs = std::filesystem;
  fs::create_directories(root.File("bin"));
  fs::create_directories(root.File("share/pairlink"));
  // The share folder exists at this point, yet the result is an empty string: a folder counts only
  // once it holds index.json.
  EXPECT_EQ(ContentFolder::FindFor(root.File("bin")), "") << "no index yet";
  TempFolder::Write(root.File("share/pairlink/index.json"), "{}");
  EXPECT_EQ(ContentFolder::FindFor(root.File("bin")), root.File("share/pairlink"));
  // The share folder keeps its index, so both places now qualify and the result shows their order.
  fs::create_directories(root.File("bin/baked"));
  TempFolder::Write(root.File("bin/baked/index.json"), "{}");
  EXPECT_EQ(ContentFolder::FindFor(root.File("bin")), root.File("bin/baked"))
      << "the build's own bake comes before an installed one";
}

}  // namespace
