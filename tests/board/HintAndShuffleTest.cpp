/*
 * Plays dead boards, the paid hint and the paid shuffle on the real play page and reads the
 * outcome back from its gems, pause flag, notice, sounds and tiles. A test lays a board from
 * letter rows, taps or calls a handler, and for a shuffle lets the tiles land before it looks at
 * the map. Random shuffles are driven by fixed seeds, so a failing seed can be repeated. The loops
 * run the page on a little and empty the recorded sounds or logs where a later count must not
 * include earlier rounds.
 */
#include "PlayLoopFixture.h"
#include "board/BoardSolver.h"
#include "common/SettingOn.h"
#include "data/GameSettings.h"

namespace {

using HintAndShuffle = PlayLoopFixture;

// A dead board: every picture sits walled in by the others. (Two pictures in a square would
// stay dead through every shuffle: swapping two tiles of a checkerboard keeps it one.)
const std::vector<std::string> kDead = {"abc", "bca"};

TEST_F(HintAndShuffle, DeadBoardsAreShuffledFreeUntilAPairComesOrTheThirdEndsTheGame) {
  // The three ways a shuffle of a dead board can turn out. Seeds are tried until all three have
  // been seen, 200 at most.
  bool resumed = false, deadAgain = false, gameOver = false;
  int tried = 0;
  for (int seed = 1; seed <= 200 && !(resumed && deadAgain && gameOver); ++seed) {
    SCOPED_TRACE(seed);
    ++tried;
    engine::Random::Seed(seed);
    // Reset for each seed, so a shuffle that charged its two gems would show as 3.
    GameConfig::GEMNUM = 5;
    Lay(kDead);
    EXPECT_EQ(LogCount("No Link, need Feflash"), 1);
    ASSERT_TRUE(page->NomoreObj) << "the notice is open";
    EXPECT_TRUE(page->play.isPause);
    EXPECT_EQ(Plays(GameConfig::NoMoreClip), 1);
    Tap(1, 1);
    EXPECT_FALSE(page->play.selectA) << "the board takes no taps under the notice";
    // Counts the shuffles that have landed. The laid board is itself the first dead one, so no
    // pair at dead == 1 is the second in a row and NoMoreTimes is 2; no pair at dead == 2 is the
    // third and ends the game.
    for (int dead = 1;; ++dead) {
      // Drops earlier sounds, so the counts below belong to this shuffle alone.
      engine::Audio::TakePlays();
      ASSERT_TRUE(ShuffleLands());
      EXPECT_EQ(GameConfig::GEMNUM, 5) << "the shuffle after the notice is free";
      EXPECT_EQ(Plays(GameConfig::FrushClip), 1);
      EXPECT_EQ(page->play.endCount, 6);
      if (page->play.getLink()) {
        resumed = true;
        EXPECT_FALSE(page->play.isPause);
        EXPECT_EQ(page->play.NoMoreTimes, 0) << "a pair ends the run of dead boards";
        EXPECT_TRUE(page->play.hintA && page->play.hintB);
        break;
      }
      if (dead == 2) {
        gameOver = true;
        EXPECT_EQ(Plays(GameConfig::GameOverClip), 1) << "the third dead board in a row";
        EXPECT_TRUE(page->play.isGameEnd);
        EXPECT_FALSE(page->play._isGame);
        EXPECT_FALSE(page->NomoreObj);
        break;
      }
      deadAgain = true;
      EXPECT_TRUE(page->NomoreObj) << "the notice shows again";
      EXPECT_EQ(page->play.NoMoreTimes, dead + 1);
      EXPECT_TRUE(page->play.isPause);
    }
    RunFor(1);
  }
  // Without this, a run of seeds that missed one outcome would pass with its checks never made.
  EXPECT_TRUE(resumed && deadAgain && gameOver)
      << "seeds tried: " << tried << " resumed " << resumed << " dead again " << deadAgain
      << " game over " << gameOver;
}

TEST_F(HintAndShuffle, WithSolvableDealsTheFreeShuffleAlwaysLeavesAClearableBoard) {
  SettingOn solvable(GameSettings::kSolvableDeals);
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    Lay(kDead);
    ASSERT_TRUE(page->NomoreObj);
    ASSERT_TRUE(ShuffleLands());
    // Stronger than finding one pair: the solver must clear the whole shuffled board.
    EXPECT_EQ(BoardSolver().Solve(*page->play.board).outcome, BoardSolver::Outcome::Solved);
    EXPECT_FALSE(page->NomoreObj);
    EXPECT_FALSE(page->play.isPause);
    EXPECT_EQ(page->play.NoMoreTimes, 0);
    RunFor(1);
  }
}

TEST_F(HintAndShuffle, SearchPaysAndHighlightsTheLowestLinkablePicture) {
  // a and b are walled in; c is the lowest picture with a pair.
  const std::vector<std::string> board = {"ab", "ba", "cc", "dd"};
  struct Case {
    int gems;
    int gemsAfter;
    bool shop;
    bool highlighted;
    float timeGained;
  };
  // No gems opens the shop and lights nothing; three gems pay one, leave 2, light both c's and add
  // 1 to the time.
  for (const Case c : {Case{0, 0, true, false, 0}, Case{3, 2, false, true, 1}}) {
    SCOPED_TRACE(c.gems);
    Lay(board);
    GameConfig::GEMNUM = c.gems;
    const float before = Time();
    const int windows = Windows();
    page->play.SearchHandle();
    EXPECT_EQ(GameConfig::GEMNUM, c.gemsAfter);
    EXPECT_EQ(Windows() > windows, c.shop) << "the shop is asked for";
    EXPECT_EQ(page->play._isHint, c.highlighted);
    EXPECT_EQ(TileAt(1, 3)->Selected(), c.highlighted);
    EXPECT_EQ(TileAt(2, 3)->Selected(), c.highlighted);
    EXPECT_FALSE(TileAt(1, 1)->Selected());
    EXPECT_EQ(Children(&page->gameObject(), "StarRadius").size(), c.highlighted ? 2u : 0u);
    EXPECT_EQ(Plays(GameConfig::HintClip), c.highlighted ? 1 : 0);
    EXPECT_NEAR(Time() - before, c.timeGained, 1e-4);
    if (c.highlighted) {
      page->play.SearchHandle();
      EXPECT_EQ(GameConfig::GEMNUM, c.gemsAfter) << "a second search while lit does nothing";
      // A d, outside the hinted pair, so the cleared hint and the new selection can be told apart.
      Tap(1, 4);
      EXPECT_FALSE(page->play._isHint) << "the next tap clears the hint";
      EXPECT_FALSE(TileAt(1, 3)->Selected());
      EXPECT_TRUE(TileAt(1, 4)->Selected());
    }
    RunFor(2);
    engine::Log::Take();
    engine::Audio::TakePlays();
  }
}

TEST_F(HintAndShuffle, RefreshCostsTwoGemsAndDropsAHalfMadePair) {
  struct Case {
    int gems;
    bool shuffles;
  };
  // One gem is just short, two is the exact price and leaves 0, five leaves 3.
  for (const Case c : {Case{1, false}, Case{2, true}, Case{5, true}}) {
    SCOPED_TRACE(c.gems);
    Lay({"aabb", "ccdd"});
    GameConfig::GEMNUM = c.gems;
    Tap(1, 1);
    // Kept as a pointer because the shuffle moves the tile away from (1, 1), and its selection is
    // checked after that.
    Tile* first = TileAt(1, 1);
    const int windows = Windows();
    page->play.FrushBoard();
    EXPECT_EQ(Windows() > windows, !c.shuffles) << "the shop is asked for";
    EXPECT_EQ(GameConfig::GEMNUM, c.shuffles ? c.gems - 2 : c.gems);
    EXPECT_EQ(!page->play.hasTileMap, c.shuffles) << "the tiles are in flight";
    EXPECT_EQ(page->play.selectA.Is(first), !c.shuffles);
    EXPECT_EQ(first->Selected(), !c.shuffles);
    if (c.shuffles) {
      ASSERT_TRUE(ShuffleLands());
      // A paid shuffle may also land dead, so the pause has to match whether a pair is left.
      EXPECT_EQ(page->play.isPause, !page->play.getLink().has_value())
          << "play goes on when a pair is left";
      EXPECT_EQ(page->play.endCount, 8);
      int tiles = 0;
      for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 8; ++i) {
          Tile* t = TileAt(i, j);
          if (!t) {
            EXPECT_EQ(page->play.GetMapXY(i, j), -1);
            continue;
          }
          ++tiles;
          // Tile types count from 1 and map values from 0: an 'a' is Type 1 on the tile and 0 in
          // the map.
          EXPECT_EQ(page->play.GetMapXY(i, j), t->Type - 1) << "a landed tile is in the map";
        }
      EXPECT_EQ(tiles, 8);
    }
    RunFor(1);
    engine::Log::Take();
  }
}

}  // namespace
