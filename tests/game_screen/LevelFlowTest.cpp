/*
 * Plays levels on the game screen and checks what carries over between steps: score, level number,
 * gems and time left. The usual path is menu, level tip, a small board laid with PlayBoard, taps
 * on matching tiles, then frames run until a window opens or play resumes. Two score readings are
 * compared: tmpScore holds new points at once, while score() catches up as the flying scores land.
 * A window must be asserted open before its members are used.
 */
#include <cmath>
#include <string>

#include "common/ScreenFixture.h"
#include "display/GameScoreScript.h"
#include "engine/store/PrefStore.h"
#include "game_screen/GameTimer.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/PauseWin.h"

namespace {

using LevelFlow = ScreenScene;

TEST_F(LevelFlow, EveryVisitStartsAtLevelOneWithScoreZero) {
  Start();
  EnterAndPlay();
  EXPECT_EQ(game()->_level, 1);
  // Clear a level so the first visit has a score and a level to leave behind.
  PlayBoard(1, {"a.a"}, 50);
  FreezeCountdown();
  // Columns count from 1: the two a tiles of "a.a" stand in columns 1 and 3, and linking this only
  // pair clears the board.
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(RunUntil([&] { return OpenWindow<LevelCompleteWin>() != nullptr; }));
  RunFor(1.5);
  Tap(OpenWindow<LevelCompleteWin>()->NextLevel);
  ASSERT_TRUE(RunUntil([&] { return game()->_level == 2 && game()->play._isGame; }));
  ASSERT_GT(game()->score(), 0);
  // These two checks keep the end of the test meaningful: without a score and a start level of 2
  // to leave behind, the resets would pass untested.
  ASSERT_EQ(LevelData::startLevel, 2);

  Tap(game()->PauseObj);
  RunFor(1);
  ASSERT_NE(OpenWindow<PauseWin>(), nullptr);
  Tap(OpenWindow<PauseWin>()->Menu);
  ASSERT_TRUE(BackOnMenu());

  EnterGame();
  EXPECT_EQ(game()->_level, 1);
  EXPECT_EQ(game()->play.curLevel->levelNum, 1);
  EXPECT_EQ(game()->score(), 0);
  EXPECT_EQ(game()->tmpScore, 0);
  EXPECT_EQ(LevelData::startLevel, 1);
}

TEST_F(LevelFlow, LevelEndAddsTheTimeBonusSavesTheHighScoreAndCarriesTheScoreOn) {
  Start();
  EnterAndPlay();
  const int slot = GameData::scoreMode_Index;
  const std::string key = "HIGHSCORES_" + std::to_string(slot);

  // Level 1 cleared with 100.6 units left: 10 points for each whole unit.
  PlayBoard(1, {"a.a"}, 100.6f);
  // The bonus counts whole units, so one more tick would leave 99.6 and pay 990 instead of 1000.
  FreezeCountdown();
  TapCell(1, 1);
  TapCell(3, 1);
  // Read before the window opens, so it holds the points for the link without the time bonus.
  const int links1 = game()->tmpScore;
  ASSERT_GT(links1, 0);
  EXPECT_EQ(GameData::getHighScore(slot), 0) << "no high score during a level";
  ASSERT_TRUE(RunUntil([&] { return OpenWindow<LevelCompleteWin>() != nullptr; }));
  LevelCompleteWin* win = OpenWindow<LevelCompleteWin>();
  EXPECT_EQ(win->levelnum, 1);
  EXPECT_EQ(win->TimeBounsNum->crrrentScore, 1000);
  EXPECT_EQ(game()->tmpScore, links1 + 1000);
  EXPECT_EQ(win->ScoreNum->crrrentScore, links1 + 1000);
  EXPECT_EQ(win->HighScoreNum->crrrentScore, links1 + 1000);
  EXPECT_EQ(GameData::getHighScore(slot), links1 + 1000);
  EXPECT_EQ(engine::PrefStore::Current().GetInt(key), links1 + 1000);
  EXPECT_FALSE(game()->play._isGame);

  RunFor(1.5);
  Tap(win->NextLevel);
  ASSERT_TRUE(RunUntil([&] { return game()->_level == 2 && game()->play._isGame; }));
  EXPECT_EQ(game()->score(), links1 + 1000) << "the score runs on into the next level";
  EXPECT_EQ(game()->tmpScore, links1 + 1000);

  // Level 2 with 50.9 units left: 500 more, on top of what level 1 left.
  PlayBoard(2, {"b..b"}, 50.9f);
  FreezeCountdown();
  TapCell(1, 1);
  TapCell(4, 1);
  // tmpScore runs on across levels, so what level 1 left is taken off to get this link's own
  // points.
  const int links2 = game()->tmpScore - (links1 + 1000);
  ASSERT_TRUE(RunUntil([&] { return OpenWindow<LevelCompleteWin>() != nullptr; }));
  EXPECT_EQ(OpenWindow<LevelCompleteWin>()->TimeBounsNum->crrrentScore, 500);
  const int total = links1 + 1000 + links2 + 500;
  EXPECT_EQ(game()->tmpScore, total);
  EXPECT_EQ(GameData::getHighScore(slot), total);
  RunFor(2);
  EXPECT_EQ(game()->score(), total) << "every flying score has landed";
}

TEST_F(LevelFlow, EveryLevelStartsWithAtLeastTwoGems) {
  const struct { int before, after; } cases[] = {{0, 2}, {1, 2}, {2, 2}, {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    // The fixture is built once per test, so each case resets it by hand and empties the scene
    // before starting again.
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    // Set while still on the menu, so that entering the game is what raises it.
    GameConfig::GEMNUM = c.before;
    EnterGame();
    EXPECT_EQ(GameConfig::GEMNUM, c.after);
    if (c.before < 2) {
      // The default of -1 makes a missing key fail: the raised count has to be stored, not just
      // held in memory.
      EXPECT_EQ(engine::PrefStore::Current().GetInt("GemNum", -1), 2);
    }
  }
}

TEST_F(LevelFlow, CountdownSpeedGrowsUpToLevelElevenThenStaysAtLevelTen) {
  // One unit per (30000 - 2500 x level) / 15 ms, every level above 11 timed as level 10: a full
  // bar of 150 units lasts 25 s at level 11 and 50 s at level 10, 12 and beyond.
  const struct {
    int level;
    float msPerUnit;
    float fullBarSeconds;
  } cases[] = {{1, 27500.0f / 15, 275},
               {10, 5000.0f / 15, 50},
               {11, 2500.0f / 15, 25},
               {12, 5000.0f / 15, 50},
               {25, 5000.0f / 15, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    EnterAndPlay();
    // The board is left untouched, so only the countdown changes the time; even level 11 spends
    // just 60 of the 150 units in ten seconds.
    PlayBoard(c.level, {"a.a", "b.b"}, 150);
    EXPECT_FLOAT_EQ(game()->gameTimer->timerStep, c.msPerUnit / 1000);
    const float before = game()->gameTimer->timer();
    RunFor(10);
    // Ticks fall on whole 10 ms frames, so they come up to one frame late each.
    const float perTenSeconds = 150 * 10 / c.fullBarSeconds;
    // At level 11 a unit lasts 166.7 ms, so a 10 ms delay is 6 percent, within the 7 allowed. The
    // extra 1 covers whole-unit steps: level 1 expects 5.45 units but only 5 ticks fit.
    EXPECT_NEAR(before - game()->gameTimer->timer(), perTenSeconds, 0.07f * perTenSeconds + 1);
  }
}

TEST_F(LevelFlow, TheBoardIsHiddenAndUntouchableWhileTheLevelTipShows) {
  Start();
  EnterGame();
  ASSERT_NE(OpenWindow<LevelTipScript>(), nullptr);
  EXPECT_EQ(BoardAlpha(), 0);
  RunFor(0.8);
  ASSERT_NE(OpenWindow<LevelTipScript>(), nullptr) << "the tip is still up";
  TapCell(1, 1);
  EXPECT_FALSE(game()->play.selectA) << "taps are refused under the tip";
  EXPECT_FALSE(game()->play._isGame);
  // Kept to show below that no time was lost while the tip was up.
  const float full = game()->gameTimer->timer();

  WaitForPlay();
  EXPECT_EQ(OpenWindow<LevelTipScript>(), nullptr);
  EXPECT_EQ(game()->LevelTipObj.get(), nullptr);
  EXPECT_EQ(BoardAlpha(), 1);
  EXPECT_GE(game()->gameTimer->timer(), full);
  TapCell(1, 1);
  EXPECT_TRUE(game()->play.selectA);
}

TEST_F(LevelFlow, IsPlayIsInGameAndTakingTapsAndSettingItSetsBoth) {
  Start();
  EnterGame();
  EXPECT_FALSE(game()->play.isPlay()) << "under the level tip";
  WaitForPlay();
  ASSERT_TRUE(game()->play.isPlay());
  game()->play.isPlay(false);
  EXPECT_FALSE(game()->play._isGame);
  EXPECT_FALSE(game()->play.can_select);
  TapCell(1, 1);
  EXPECT_FALSE(game()->play.selectA);
  game()->play.isPlay(true);
  EXPECT_TRUE(game()->play._isGame && game()->play.can_select);
  TapCell(1, 1);
  EXPECT_TRUE(game()->play.selectA);
  // Only one flag is cleared; _isGame is still true from the setter above.
  game()->play.can_select = false;
  EXPECT_FALSE(game()->play.isPlay()) << "both are needed";
}

// Level 1 ticks every 1.83 s: forced to zero, the level ends at the next tick.
TEST_F(LevelFlow, ShowGameTimeToZeroEndsTheLevelAtTheNextTick) {
  Start();
  EnterAndPlay();
  ASSERT_GT(game()->gameTimer->timer(), 100);
  game()->ShowGameTimeToZero();
  EXPECT_EQ(game()->gameTimer->timer(), 0);
  EXPECT_TRUE(game()->gameTimer->TimeOver);
  // Four seconds leave room for two ticks of 1.83 s, far less than the 100 or more units would
  // take to run out.
  ASSERT_TRUE(RunUntil([&] { return OpenWindow<GameOverWin>() != nullptr; }, 4));
  EXPECT_FALSE(game()->play._isGame);
}

}  // namespace
