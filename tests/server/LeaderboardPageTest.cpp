/*
 * Tests the leaderboard as a player sees it when the page is opened from the game, with the
 * player's own row marked. The fixture fills a running server with verified scores and one device
 * whose newest best is still unverified. One test reads the HTML for the own row and for things
 * that must not appear. The other passes the page to tidy and then has chromium draw it at three
 * widths; it skips whatever tool is not installed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ServerTestSupport.h"
#include "server/DeviceKey.h"

namespace server {
namespace {

using server_test::GameDataForm;
using server_test::RunningServer;
using server_test::UploadForm;
using server_test::With;

// A program found on PATH, or empty.
std::string OnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With "/usr/bin:/bin" the entries end at 8 and 13. After the last one start becomes 14, past
  // the length of 13, which ends the loop.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::filesystem::path candidate = std::filesystem::path(list.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Runs a command line; its exit status.
int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  // A command ended by a signal has no exit status, so -1 stands for it and cannot be mistaken for
  // success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A leaderboard of a few verified players and this device, which opened the page from the game.
class LeaderboardPage : public testing::Test {
 protected:
  void SetUp() override {
    // Two players tie at 31900, the score this device also gets verified, so a shared rank is part
    // of every page.
    const char* players[][2] = {{"p1", "48210"}, {"p2", "31900"}, {"p3", "31900"},
                                {"p4", "12055"}, {"p5", "9870"},  {"p6", "2210"}};
    for (const auto& [id, score] : players) {
      server_.Post(UploadForm(id, std::atoi(score), 0));
      server_test::MarkVerified(server_.app().store(), id, std::atoi(score));
    }
    // The key comes with the answer to the game data request, so that request has to precede the
    // uploads that carry the key.
    key_ = server_.Post(GameDataForm("mine")).second["DeviceKey"];
    server_.Post(With(UploadForm("mine", 31900, 3), "deviceKey", key_.c_str()));
    server_test::MarkVerified(server_.app().store(), "mine", 31900);
    // This upload is left unverified on purpose: the device keeps its rank by 31900, while 52000
    // is shown to its owner as waiting.
    server_.Post(With(UploadForm("mine", 52000, 3), "deviceKey", key_.c_str()));
  }
  std::string Page(const std::string& query) {
    auto page = server_.GameClient().Get("/leaderboard" + query);
    // A failed request gives an empty page, so a search for expected text fails instead of reading
    // a result that is not there.
    return page ? page->body : "";
  }

  RunningServer server_;
  std::string key_;
};

TEST_F(LeaderboardPage, TheOwnRowIsFoundByTheKeysTagAndItsUnverifiedBestIsShown) {
  std::string tag = server_.app().store().Find("mine")->tag;
  std::string page = Page("?me=" + KeyTag(key_));
  // Only 48210 is higher, so the three devices with 31900 share rank 2, and this one is among
  // them.
  EXPECT_NE(page.find("<tr class=\"me\"><td class=\"rank\">2</td><td class=\"tag\"><span "
                      "class=\"you\">You</span> " +
                      tag),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("52000</td>"), std::string::npos) << "the best that waits for its replay";
  EXPECT_NE(page.find("not verified"), std::string::npos);
  // The query carries a tag derived from the key, and the key itself must not turn up in the page.
  EXPECT_EQ(page.find(key_), std::string::npos);
  // No tag, an unknown one, markup and an empty value all get the ordinary board: nobody is
  // marked, and the scores are still listed.
  for (const char* query : {"", "?me=0123456789abcdef", "?me=%3Cscript%3E", "?me="}) {
    SCOPED_TRACE(query);
    std::string other = Page(query);
    EXPECT_EQ(other.find("class=\"me\""), std::string::npos);
    EXPECT_NE(other.find("48210"), std::string::npos);
  }
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST_F(LeaderboardPage, PassesTheHtmlValidatorAndIsShotAtThreeWidths) {
  TempFolder folder;
  std::string file = folder.File("leaderboard.html");
  TempFolder::Write(file, Page("?me=" + KeyTag(key_)));
  std::string tidy = OnPath("tidy");
  if (tidy.empty()) GTEST_SKIP() << "no tidy (Debian's tidy) on PATH";
  // tidy exits with 0 only if it has neither errors nor warnings, so a mere warning fails the test
  // too. Its messages go to a file that is printed on failure.
  EXPECT_EQ(Shell("'" + tidy + "' -q -e '" + file + "' 2>'" + folder.File("tidy.txt") + "'"), 0)
      << TempFolder::Read(folder.File("tidy.txt"));
  std::string chromium = OnPath("chromium");
  // The markup has been checked by now, so a machine without a browser misses only the pictures.
  if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH";
  const char* shots = std::getenv("PAIRLINK_SHOTS_DIR");
  std::filesystem::path out = shots ? shots : folder.File("shots");
  std::filesystem::create_directories(out);
  std::string url = "http://127.0.0.1:" + std::to_string(server_.app().game_port()) +
                    "/leaderboard?me=" + KeyTag(key_);
  for (int width : {360, 768, 1280}) {
    SCOPED_TRACE(width);
    std::filesystem::path png = out / ("leaderboard-" + std::to_string(width) + ".png");
    // A picture left by an earlier run would otherwise satisfy the existence check below.
    std::filesystem::remove(png);
    // Chromium does not start as root with its sandbox on, hence the extra switch for user id 0.
    // Each width has its own profile folder, so the runs share no browser state.
    std::string command = "'" + chromium + "' --headless --disable-gpu --disable-quic " +
                          "--no-first-run --disable-background-networking " +
                          "--disable-component-update --disable-sync --hide-scrollbars " +
                          (geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
                          folder.File("profile-" + std::to_string(width)) +
                          "' --window-size=" + std::to_string(width) + ",900 --screenshot='" +
                          png.string() + "' '" + url + "' >/dev/null 2>&1";
    EXPECT_EQ(Shell(command), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    std::ifstream in(png, std::ios::binary);
    // A PNG holds its width as a big-endian number in bytes 16 to 19. For 360 these are 0, 0, 1
    // and 104, and 256 + 104 gives 360.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    int shot_width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
    EXPECT_EQ(shot_width, width);
  }
}

}  // namespace
}  // namespace server
