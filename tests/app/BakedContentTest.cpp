#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/render/Png.h"

namespace {

// The pages and dialogs a short script reaches, each written to a shot.
constexpr const char* kTour =
    "wait 1\nshot menu.png\n"
    "tapobj HelpButton\nwait 1.5\nshot help.png\n"
    "tapobj Back\nwait 1.5\ntapobj HighButton\nwait 1.5\nshot high.png\n"
    "tapobj Play\nwait 1.5\nshot tip.png\nwait 4\nshot board.png\n"
    "tapobj Search_Button\nwait 0.3\nshot hint.png\n"
    "tapobj PauseObj\nwait 1\nshot pause.png\n";
constexpr const char* kShots[] = {"menu", "help", "high", "tip", "board", "hint", "pause"};

// A session played as a player would, unrendered (the game asks for its pictures all the same):
// the hammer struck on a tile, a shuffle and a hint paid from the gems of the saved line, the
// pause window and the shop opened and closed, then the time runs out to game over.
constexpr const char* kPowerUps =
    "# pairlink session: seed 7 screen 480 800 step 0.016666666666666666 clock 1000000\n"
    "# pairlink saved: {\"earn_gem\":1,\"GemNum\":997,\"activate\":1,\"LastTimes\":3678000}\n"
    "wait 1\ntapobj PlayButton\nwait 6\n"
    "pressobj Humer_Button\nwait 0.2\ndrag 220 400\nwait 0.3\nrelease 220 400\nwait 2\n"
    "tapobj Frush_Button\nwait 2\ntapobj Search_Button\nwait 1\n"
    "tapobj PauseObj\nwait 1\ntapobj Resume\nwait 1\n"
    "tapobj ShopButtom\nwait 1\ntapobj Close\nwait 1\nwait 300\ndump\n";

struct TourRun {
  int code = -1;
  std::string err, out, dir;
  // Fresh for every run and removed with it: a folder left by an earlier run would bring its
  // saved data along (a signed-in day, a high score), and process ids come round again.
  std::shared_ptr<TempFolder> folder;
};

// Runs the built program (the one the environment variable `binVar` names) headless in a folder
// of its own with extra environment settings and arguments; a script, when given, is script.txt
// there.
TourRun Pairlink(const std::string& env, const std::string& args, const std::string& script = "",
                 const char* binVar = "PAIRLINK_BIN") {
  const char* bin = std::getenv(binVar);
  EXPECT_NE(bin, nullptr) << binVar << " is not set (run under ctest)";
  TourRun r;
  r.folder = std::make_shared<TempFolder>("pairlink-baked");
  if (!bin || r.folder->path().empty()) return r;
  r.dir = r.folder->path() + "/";
  if (!script.empty()) std::ofstream(r.dir + "script.txt") << script;
  const std::string cmd =
      "cd '" + r.dir + "' && " + env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin +
      "' --headless --data-dir '" + r.dir + "data' " + args + " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = TempFolder::Read(r.dir + "err.txt");
  r.out = TempFolder::Read(r.dir + "out.txt");
  return r;
}

// The tour, rendered, with its shots.
TourRun Tour(const std::string& env) {
  return Pairlink(env, "--render --seed 7 --script script.txt", kTour);
}

// Pixels that differ between two shots of the same name; -1 when either cannot be read.
long Differing(const TourRun& a, const TourRun& b, const std::string& shot) {
  int aw, ah, bw, bh;
  std::vector<uint8_t> pa, pb;
  if (!engine::Png::Read(a.dir + shot + ".png", aw, ah, pa) ||
      !engine::Png::Read(b.dir + shot + ".png", bw, bh, pb) || aw != bw || ah != bh)
    return -1;
  long n = 0;
  for (size_t i = 0; i < pa.size(); i += 4)
    n += pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2];
  return n;
}

// One tour each way, shared by the cases below: drawing the art takes a few seconds.
class BakedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    baked_ = new TourRun(Tour(""));
    drawn_ = new TourRun(Tour("PAIRLINK_CONTENT_DIR=/nonexistent"));
  }
  static void TearDownTestSuite() {
    delete baked_;
    delete drawn_;
  }
  static TourRun* baked_;
  static TourRun* drawn_;
};
TourRun* BakedContent::baked_ = nullptr;
TourRun* BakedContent::drawn_ = nullptr;

TEST_F(BakedContent, EveryPictureTheTourShowsIsBaked) {
  ASSERT_EQ(baked_->code, 0) << baked_->err;
  EXPECT_EQ(baked_->err.find("is not baked"), std::string::npos) << baked_->err;
  EXPECT_EQ(baked_->err.find("AtlasPage"), std::string::npos) << baked_->err;
}

TEST_F(BakedContent, BakedPicturesLookExactlyAsTheDrawnOnes) {
  ASSERT_EQ(drawn_->code, 0) << drawn_->err;
  EXPECT_NE(drawn_->err.find("drawing them instead"), std::string::npos)
      << "the second run draws: " << drawn_->err;
  for (const char* shot : kShots) EXPECT_EQ(Differing(*baked_, *drawn_, shot), 0) << shot;
}

TEST_F(BakedContent, TheGameNeedsNoFontsOnceBaked) {
  // Both runs look for every font in an empty place: the baked one cannot tell, the drawn one
  // loses its letters and emoji, which shows the fonts really were out of reach.
  const TourRun fontless = Tour("PAIRLINK_FONT_DIR=/nonexistent");
  ASSERT_EQ(fontless.code, 0) << fontless.err;
  const TourRun drawnFontless =
      Tour("PAIRLINK_FONT_DIR=/nonexistent PAIRLINK_CONTENT_DIR=/nonexistent");
  for (const char* shot : kShots) {
    EXPECT_EQ(Differing(fontless, *baked_, shot), 0) << shot;
    EXPECT_GT(Differing(drawnFontless, *drawn_, shot), 0) << shot;
  }
}

// Pictures asked for first in play (a score's glow, a window opened late) are the ones a bake
// most easily leaves out; each session checks it reached what it was meant to. The program is
// the plain build, or the one whose multiply-adds are fused: its computed colours and sizes
// differ from the bake's in their last bits, and must still ask for the baked keys.
void EverySessionAsksOnlyForBakedPictures(const char* binVar) {
  const struct {
    const char* what;
    const char* args;
    const char* script;
    std::vector<const char*> shows, lacks;
  } cases[] = {
      {"the bot clears a level fast: links, combos, score pops, the level's end",
       "--autoplay 1 --pace 0",
       "",
       {"level 1 cleared"},
       {" combos 0,"}},
      {"the bot runs out of time: game over", "--autoplay 1 --pace 4", "", {"level 1 lost"}, {}},
      {"hammer, shuffle and hint, pause and shop, game over",
       "--script script.txt",
       kPowerUps,
       {"\"GEMNUM\":993", "\"class\":\"GameOverWin\""},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TourRun r = Pairlink("", std::string("--seed 7 ") + c.args, c.script, binVar);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* shown : c.shows) EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
    for (const char* lacked : c.lacks) EXPECT_EQ(r.out.find(lacked), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("is not baked"), std::string::npos) << r.err;
  }
}

TEST(BakedPlay, EverySessionAsksOnlyForBakedPictures) {
  EverySessionAsksOnlyForBakedPictures("PAIRLINK_BIN");
}

TEST(BakedPlay, FusedMultiplyAddsAskForTheSamePictures) {
  if (!std::getenv("PAIRLINK_FMA_BIN")) GTEST_SKIP() << "no build with fused multiply-adds here";
#if defined(__x86_64__) || defined(__i386__)
  if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this processor has no fused multiply-add";
#endif
  EverySessionAsksOnlyForBakedPictures("PAIRLINK_FMA_BIN");
  // The tour reaches the menu, help and high-score pages and the dialogs the sessions do not.
  const TourRun tour = Pairlink("", "--seed 7 --script script.txt", kTour, "PAIRLINK_FMA_BIN");
  ASSERT_EQ(tour.code, 0) << tour.err;
  EXPECT_EQ(tour.err.find("is not baked"), std::string::npos) << tour.err;
}

}  // namespace
