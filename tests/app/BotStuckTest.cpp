#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Bot.h"
#include "common/ScreenFixture.h"

namespace {

// A board where the bot is stuck with no dead-board notice coming: the pair of c's is struck
// away as a hammer would (no hint is looked up after it), leaving a crossed square of a's and b's
// that no route of three segments joins.
class BotStuck : public ScreenScene {
 protected:
  void SetUpBoard(int gems) {
    Start();
    EnterAndPlay();
    PlayBoard(1, {"ab", "ba", "", "cc"}, 150);
    FreezeCountdown();
    MainPage* p = game();
    ASSERT_TRUE(p->play.getLink());
    p->play.HumerToTile(*p->play.GetTile(p->play.FindName(1, 4)));
    RunFor(0.1);
    ASSERT_EQ(p->play.endCount, 4);
    ASSERT_FALSE(p->play.getLink());
    ASSERT_FALSE(p->NomoreObj);
    GameConfig::GEMNUM = gems;
  }
  void PlayFor(Bot& bot, double seconds) {
    const double end = engine::Clock::Now() + seconds;
    while (engine::Clock::Now() < end) {
      bot.Tick();
      runner.Frame();
    }
  }
  std::ostringstream out;
};

struct StuckCase {
  int gems;
  int gemsAfter;
  int tilesAfter;
  const char* status;
};

class BotStuckWithGems : public BotStuck, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(BotStuckWithGems, SpendsThemOnRefreshElseTheHammerElseWaits) {
  const StuckCase& c = GetParam();
  SetUpBoard(c.gems);
  if (HasFatalFailure()) return;
  Bot bot(scene, 1, 0, kStep, out);
  PlayFor(bot, 0.3);
  EXPECT_EQ(GameConfig::GEMNUM, c.gemsAfter);
  EXPECT_EQ(game()->play.endCount, c.tilesAfter);
  if (c.status) {
    EXPECT_NE(bot.Status().find(c.status), std::string::npos) << bot.Status();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gems, BotStuckWithGems,
    ::testing::Values(
        // Refresh shuffles the four tiles (0.6 s in flight, so none is linked yet).
        StuckCase{2, 0, 4, nullptr},
        // The hammer strikes a tile whose pair's removal leaves the other pair to link.
        StuckCase{1, 0, 0, nullptr}, StuckCase{0, 0, 4, "too few gems"}),
    [](const auto& info) { return "gems" + std::to_string(info.param.gems); });

}  // namespace
