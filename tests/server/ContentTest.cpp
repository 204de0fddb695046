/*
 * Checks which request paths ContentFolder turns into files and which content type it gives for an
 * extension. The fixture builds a content folder with files in the served folders, one beside them
 * and one outside the root. The tests then hand paths to Resolve, which answers with a file path
 * or with nothing.
 */
#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "server/Content.h"

namespace server {
namespace {

class Content : public testing::Test {
 protected:
  void SetUp() override {
    root_ = folder_.File("content");
    for (const char* dir : {"/images/icon", "/GameImages/tessaro", "/GameConfig/tessaro"}) {
      std::filesystem::create_directories(root_ + dir);
    }
    TempFolder::Write(root_ + "/images/icon/sun.png", "png");
    TempFolder::Write(root_ + "/GameImages/tessaro/banner.png", "png");
    TempFolder::Write(root_ + "/GameImages/top.png", "png");
    TempFolder::Write(root_ + "/GameConfig/tessaro/notes.txt", "text");
    TempFolder::Write(root_ + "/secret.txt", "not served");
    TempFolder::Write(folder_.File("outside.png"), "outside");
    // Two links test opposite outcomes: out.png leads out of the root and must be refused, while
    // in.png leads to a file inside it and is served. What decides is the target, not the fact
    // that it is a link.
    std::filesystem::create_symlink(folder_.File("outside.png"), root_ + "/images/icon/out.png");
    std::filesystem::create_symlink(root_ + "/images/icon/sun.png", root_ + "/images/icon/in.png");
  }

  TempFolder folder_;
  std::string root_;
};

TEST_F(Content, ServesPlainNamesUnderTheThreeFolders) {
  ContentFolder content(root_);
  for (const char* path :
       {"/images/icon/sun.png", "/GameImages/tessaro/banner.png", "/GameImages/top.png",
        "/GameConfig/tessaro/notes.txt", "/images/icon/in.png"}) {
    SCOPED_TRACE(path);
    std::optional<std::filesystem::path> file = content.Resolve(path);
    ASSERT_TRUE(file);
    // A result of 0 means that the resolved path begins with the root.
    EXPECT_EQ(file->string().rfind(content.root().string(), 0), 0u);
  }
}

TEST_F(Content, RefusesEveryOtherPath) {
  ContentFolder content(root_);
  // Several of these would open if passed straight to the file system: "/GameImages//top.png" is
  // the same file as with one slash. "sun%2epng" must be refused and not decoded into "sun.png".
  const char* kPaths[] = {
      "/secret.txt",
      "/images/icon/../../secret.txt",
      "/images/icon/..",
      "/images/icon/.hidden",
      "/images/sun.png",
      "/images/other/sun.png",
      "/GameImages/tessaro/../../secret.txt",
      "/GameImages/a/b/c.png",
      "/GameImages/tessaro",
      "/GameImages/tessaro/",
      "/GameImages//top.png",
      "/images/icon/sun.png/",
      "/images/icon/sun%2epng",
      "/images/icon/out.png",
      "/images/icon/missing.png",
      "/images/icon/sun.png\\..",
      "images/icon/sun.png",
      "/",
      "",
      "/gameimages/top.png",
  };
  for (const char* path : kPaths) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(content.Resolve(path));
  }
  // The NUL is added to a std::string because a plain literal would end there. The part before it
  // names a real file, so cutting the path at the NUL would wrongly find sun.png.
  std::string with_nul = std::string("/images/icon/sun.png") + '\0' + "x";
  EXPECT_FALSE(content.Resolve(with_nul));
}

TEST_F(Content, AMissingFolderServesNothing) {
  ContentFolder content(folder_.File("none"));
  EXPECT_FALSE(content.Resolve("/images/icon/sun.png"));
}

TEST(ContentType, FollowsTheExtension) {
  EXPECT_EQ(ContentFolder::ContentType("a.png"), "image/png");
  EXPECT_EQ(ContentFolder::ContentType("a.txt"), "text/plain; charset=utf-8");
  EXPECT_EQ(ContentFolder::ContentType("a.json"), "application/json");
  // An extension without a type of its own falls back to plain bytes.
  EXPECT_EQ(ContentFolder::ContentType("a.bin"), "application/octet-stream");
}

}  // namespace
}  // namespace server
