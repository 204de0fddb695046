/*
 * Plays whole taps on the game screen and checks selection, links, the end of a level, combos and
 * the score. A tap passes through the touch input to the loop, which changes the countdown and the
 * score on the page; a link then holds the board for 0.2 s until its line goes. Two scores are
 * compared: tmpScore grows at the link, while score() follows as the flying numbers land. Timing
 * is exact because the clock moves only with the frames the tests run.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "PlayLoopFixture.h"
#include "display/ChangeTweenNum.h"
#include "display/GameScoreScript.h"
#include "windows/newRecord.h"

namespace {

using Selection = PlayLoopFixture;

// Column and row, both from 1.
struct Cell {
  int i, j;
};

// Two taps on the board and what they leave behind.
struct TapCase {
  const char* name;
  std::vector<std::string> board;
  Cell first, second;
  std::optional<Cell> selected;  // selectA afterwards; none after a link
  float timeLost;
  int cancels;
};

TEST_F(Selection, TwoTaps) {
  // A failed second tap costs 0.4 units and leaves the second tile selected, so the player can go
  // on from there. All of these taps click, the failing ones too.
  const TapCase cases[] = {
      {"the selected tile again", {"ab", "ba", "cc"}, {1, 1}, {1, 1}, Cell{1, 1}, 0.4f, 1},
      {"another picture", {"ab", "ba", "cc"}, {1, 1}, {2, 1}, Cell{2, 1}, 0.4f, 1},
      // The a's are walled in by the b's at the corner.
      {"like tiles with no route", {"ab", "ba", "cc"}, {1, 1}, {2, 2}, Cell{2, 2}, 0.4f, 1},
      {"a linked pair", {"a.a", "b.b"}, {1, 1}, {3, 1}, std::nullopt, 0, 0},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(c.board);
    const int before = page->play.endCount;
    const float t0 = Time();
    // Fetched before the taps: after a link the cells read as empty, but the tiles themselves stay
    // until the line goes, so their flags can still be checked.
    Tile* a = TileAt(c.first.i, c.first.j);
    Tile* b = TileAt(c.second.i, c.second.j);
    Tap(c.first.i, c.first.j);
    Tap(c.second.i, c.second.j);
    EXPECT_NEAR(t0 - Time(), c.timeLost, 1e-4);
    EXPECT_EQ(Plays(GameConfig::CancelClip), c.cancels);
    EXPECT_EQ(Plays(GameConfig::ClickClip), 2);
    if (c.selected) {
      Tile* s = TileAt(c.selected->i, c.selected->j);
      EXPECT_TRUE(page->play.selectA.Is(s));
      EXPECT_TRUE(s->Selected());
      EXPECT_EQ(a->Selected(), a == s) << "the first tile is unmarked when another takes over";
      EXPECT_TRUE(page->play.can_select);
      EXPECT_EQ(page->play.endCount, before);
    } else {
      EXPECT_FALSE(page->play.selectA);
      EXPECT_EQ(page->play.endCount, before - 2);
      EXPECT_EQ(page->play.GetMapXY(c.first.i, c.first.j), -1);
      EXPECT_EQ(page->play.GetMapXY(c.second.i, c.second.j), -1);
      EXPECT_FALSE(page->play.can_select) << "no taps while the line shows";
      EXPECT_EQ(Plays(GameConfig::LightClip), 1);
      EXPECT_TRUE(a->removed && b->removed);
    }
    // Clears the sounds, so each case counts only its own.
    engine::Audio::TakePlays();
  }
}

TEST_F(Selection, TapsDuringTheLinkAreIgnoredUntilTheLineGoes) {
  Lay({"a.a", "b.b"});
  Tap(1, 1);
  // The press lands in the next frame, one step from now; that is the moment the loop notes as the
  // link's time.
  const double linkAt = engine::Clock::Now() + kStep;
  Tap(3, 1);
  ASSERT_EQ(page->play.timer, linkAt);
  TapAt(linkAt + 0.1, 1, 2);
  EXPECT_FALSE(page->play.selectA) << "a tap 0.1 s into the link";
  EXPECT_TRUE(page->play._linkSprite);
  // One step beyond the 0.2 s, so the frame that ends the link has surely run.
  RunUntil(linkAt + 0.2 + kStep);
  EXPECT_FALSE(page->play._linkSprite) << "the line goes after 0.2 s";
  EXPECT_FALSE(TileAt(1, 1)) << "and the tiles with it";
  EXPECT_EQ(Plays(6), 1);
  Tap(1, 2);
  EXPECT_TRUE(page->play.selectA.Is(TileAt(1, 2)));
}

TEST_F(Selection, TheLastPairEndsTheLevelWhenItsLineGoes) {
  Lay({"a..a"}, 37.6f);
  Tap(1, 1);
  Tap(4, 1);
  // Play stops at the link itself, but the level is completed only when the line goes.
  EXPECT_FALSE(page->play._isGame);
  EXPECT_EQ(Plays(GameConfig::levelClearClip), 0) << "not while the line shows";
  RunFor(0.2);
  EXPECT_EQ(Plays(GameConfig::levelClearClip), 1);
  // 37.6 units left: a bonus of 370 on top of the pair's 20, saved as the high score.
  EXPECT_EQ(page->tmpScore, 390);
  EXPECT_EQ(GameData::getHighScore(GameData::scoreMode_Index), 390);
  EXPECT_TRUE(page->gameTimer->_isPause);
}

TEST_F(Selection, TimeRunningOutDuringTheLastLinkStillCompletesTheLevel) {
  Lay({"a..a"});
  Tap(1, 1);
  Tap(4, 1);
  const int windows = Windows();
  // Called by hand between the link and its end. The time-out is held back until the line goes,
  // and by then the board is empty, so the level counts as completed.
  page->timeOutHandle();
  EXPECT_EQ(Windows(), windows) << "the game over waits for the end of the link";
  RunFor(0.2);
  EXPECT_EQ(Plays(GameConfig::levelClearClip), 1);
  EXPECT_EQ(page->tmpScore, 20) << "a bonus of 0: the timer stopped at 0";
  EXPECT_FALSE(page->play._isGame);
}

// The same time-out as above, but the b's are still on the board, so the end of the link brings
// the game over.
TEST_F(Selection, TimeRunningOutDuringALinkShowsTheGameOverWhenTheLineGoes) {
  Lay({"a..a", "bb"});
  Tap(1, 1);
  Tap(4, 1);
  const int windows = Windows();
  page->timeOutHandle();
  EXPECT_EQ(Windows(), windows);
  RunFor(0.2);
  EXPECT_GT(Windows(), windows) << "the game over opens as the line goes";
  EXPECT_EQ(Plays(GameConfig::levelClearClip), 0);
  Tap(1, 2);
  EXPECT_FALSE(page->play.selectA) << "no taps after the time-out";
}

// A row of pairs side by side, linked one after another.
const std::vector<std::string> kPairs = {"aabbccdd", "eeffgghh"};

TEST_F(Selection, ComboWindow) {
  struct Case {
    double gap;
    int combo;
    int pairScore;
    float bonus;
    bool tip;
  };
  // The window runs from link to link and includes its end: 1.5 s still makes a combo, 1.6 s does
  // not. A second link in a row scores 2 x 20 = 40 and brings 0.5 units.
  for (const Case c :
       {Case{1.5, 2, 40, 0.5f, true}, Case{1.6, 1, 20, 0, false}, Case{2.5, 1, 20, 0, false}}) {
    SCOPED_TRACE(c.gap);
    Lay(kPairs);
    Tap(1, 1);
    Tap(2, 1);
    const double first = page->play.timer;
    // The page keeps its score from case to case, so only the difference is checked.
    const int scored = page->tmpScore;
    RunFor(0.2);
    const float before = Time();
    Tap(3, 1);
    // Only the tap that completes the pair is timed; the tap before it does not count towards the
    // gap.
    TapAt(first + c.gap, 4, 1);
    ASSERT_NEAR(page->play.timer, first + c.gap, 1e-9);
    EXPECT_EQ(page->play.combConut, c.combo);
    EXPECT_EQ(page->tmpScore - scored, c.pairScore);
    EXPECT_NEAR(Time() - before, c.bonus, 1e-4);
    EXPECT_EQ(Children(&page->gameObject(), "Comobtip").size(), c.tip ? 1u : 0u);
  }
}

TEST_F(Selection, ComboTimeBonusGrowsToThreeUnits) {
  Lay(kPairs, 50);
  // Each link after the first adds 0.5 to the bonus up to 3: the fifth brings 4 x 0.5 = 2, the
  // seventh and eighth both 3. Starting at 50 keeps the sum of 13.5 far below the full bar.
  const float expected[] = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3};
  for (int k = 0; k < 8; ++k) {
    // Walks the pairs row by row: k = 5 gives row 2, column 3, the first f.
    const int row = 1 + k / 4, col = 1 + 2 * (k % 4);
    Tap(col, row);
    const float before = Time();
    Tap(col + 1, row);
    EXPECT_EQ(page->play.combConut, k + 1);
    EXPECT_NEAR(Time() - before, expected[k], 1e-4) << "combo " << k + 1;
    RunFor(0.2);
  }
}

TEST_F(Selection, TheBonusNeverLiftsTheTimerAboveTheFullBar) {
  // The four bonuses are 0, 0.5, 1 and 1.5, which would bring 149 to 152 without the limit.
  Lay(kPairs, 149);
  for (int k = 0; k < 4; ++k) {
    Tap(1 + 2 * k, 1);
    Tap(2 + 2 * k, 1);
    RunFor(0.2);
  }
  EXPECT_EQ(page->play.combConut, 4);
  EXPECT_NEAR(Time(), 150, 1e-4);
}

TEST_F(Selection, TheShownScoreLagsUntilEveryFlyingNumberLands) {
  Lay(kPairs);
  Tap(1, 1);
  Tap(2, 1);
  RunFor(0.2);
  Tap(3, 1);
  Tap(4, 1);
  // 20 for the first pair and 40 for the second, which is a combo.
  EXPECT_EQ(page->tmpScore, 60);
  EXPECT_EQ(page->score(), 0) << "every number is still in flight";
  bool sawPart = false;
  // Gives the numbers at most 2.5 s to land and stops as soon as the last one has.
  for (int f = 0; f < 250 && page->score() < 60; ++f) {
    runner.Frame();
    sawPart |= page->score() > 0 && page->score() < 60;
  }
  EXPECT_TRUE(sawPart) << "numbers land one by one";
  EXPECT_EQ(page->score(), 60);
  RunFor(2);
  EXPECT_EQ(page->Score_num->crrrentScore, 60) << "the counter counts up to it";
}

TEST_F(Selection, CounterStepFollowsTheSizeOfTheChange) {
  Lay(kPairs);
  struct Case {
    int diff;
    int step;
  };
  // The cases fit a step of one thirtieth of the change, as in 300 / 30 = 10, but not below 5, so
  // 20 also steps by 5.
  for (const Case c : {Case{149, 5}, Case{150, 5}, Case{300, 10}, Case{20, 5}}) {
    page->score(page->score() + c.diff);
    auto* change = page->Score_num->NumTween.Cast<ChangeTweenNum>().get();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->tmp_add, c.step) << c.diff;
  }
}

TEST_F(Selection, NewRecordBannerOnceAndNeverFromAZeroHighScore) {
  struct Case {
    int high;
    int banners;
  };
  for (const Case c : {Case{30, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.high);
    engine::PrefStore::Reset();
    GameData::Reset();
    GameData::InitAry();
    // Written after the reset, which would wipe it, and before Lay, so the page shows it for this
    // level.
    GameData::HIGHSCORE[GameData::scoreMode_Index] = c.high;
    Lay(kPairs);
    ASSERT_EQ(page->levelHigh(), c.high);
    int banners = 0, lines = 0;
    engine::Ref<engine::SceneObject> last;
    for (int k = 0; k < 4; ++k) {
      Tap(1 + 2 * k, 1);
      Tap(2 + 2 * k, 1);
      // 2.5 s let the numbers land and also outlast the combo window, so each pair scores a plain
      // 20. The shown score passes 30 with the second pair, at 40.
      for (int f = 0; f < 250; ++f) {
        runner.Frame();
        // The banner, or the line that stands for it while there is no banner window.
        lines += LogCount("showNewRecord");
        // Emptied each frame, or the same line would be counted again in the next one.
        engine::Log::Take();
        std::vector<newRecord*> shown;
        page->gameObject().GetComponentsInChildren(shown);
        for (newRecord* b : shown)
          if (!last.Is(&b->gameObject())) {
            // Remembers the banner already counted, as it stays on the page for many frames.
            last = &b->gameObject();
            ++banners;
          }
      }
    }
    EXPECT_GT(page->score(), c.high);
    EXPECT_EQ(std::max(banners, lines), c.banners);
    EXPECT_EQ(page->levelHigh(), page->score()) << "the shown high score follows";
    EXPECT_TRUE(page->newRecord);
    // The page lives on into the next case, so its score and record flag are put back by hand.
    page->_score = 0;
    page->tmpScore = 0;
    page->newRecord = false;
  }
}

}  // namespace
