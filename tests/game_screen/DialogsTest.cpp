/*
 * Plays the game screen through its dialogs: pause, game over, shop, text tip and the new record
 * banner. A test starts at the menu, enters a level, lays out a small board of its own and then
 * taps or calls the screen's handlers while frames run. It looks at which windows are open,
 * whether the board shows and takes taps, and what was asked of the phone. Windows, gems and game
 * data are shared static state, so tests with a table of cases rebuild the fixture for each row.
 */
#include <string>

#include "app/GameScene.h"
#include "common/ScreenFixture.h"
#include "engine/store/PrefStore.h"
#include "windows/GameOverWin.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"
#include "windows/TxtTip.h"
#include "windows/newRecord.h"

namespace {

using Dialogs = ScreenScene;

// Contain() asks for a window by its id, so the tip is looked up by this number and not by its
// type.
constexpr int kTxtTipId = 25;

TEST_F(Dialogs, PauseHidesTheBoardAndStopsTheClockUntilResume) {
  // Only levels past 2 ask for a full-screen ad as the pause is pressed.
  const struct {
    int level;
    int interstitials;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The framework sets the fixture up once for a test, so each row does it again; otherwise the
    // window and level of the row before would remain.
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    EnterAndPlay();
    // A letter is a picture and a dot a gap: "a.a" puts a pair at (1, 1) and (3, 1). The second
    // row keeps the level from being complete once the first pair is gone.
    PlayBoard(c.level, {"a.a", "b.b"}, 100);
    // Entering the level may ask the phone for things too; clearing here makes the counts cover
    // the pause alone.
    phone->requests.clear();
    Tap(game()->PauseObj);
    EXPECT_EQ(Requests("Interstitial"), c.interstitials);
    EXPECT_EQ(Requests("ShowAds"), 1);
    ASSERT_NE(OpenWindow<PauseWin>(), nullptr);
    EXPECT_TRUE(game()->play.isPause);
    EXPECT_FALSE(game()->mapSprite->GetComponent<Sprite>()->visible());
    const float left = game()->gameTimer->timer();
    RunFor(4);
    // Exact equality is meant: a stopped countdown must not lose even a fraction in 4 s.
    EXPECT_EQ(game()->gameTimer->timer(), left) << "the countdown waits";
    TapCell(1, 1);
    EXPECT_FALSE(game()->play.selectA) << "the board takes no taps";

    phone->requests.clear();
    Tap(OpenWindow<PauseWin>()->Resume);
    ASSERT_TRUE(RunUntil([&] { return OpenWindow<PauseWin>() == nullptr; }));
    EXPECT_FALSE(game()->play.isPause);
    EXPECT_EQ(BoardAlpha(), 1);
    EXPECT_EQ(Requests("HideAds"), 1);
    RunFor(2);
    EXPECT_LT(game()->gameTimer->timer(), left);
    TapCell(1, 1);
    EXPECT_TRUE(game()->play.selectA);
  }
}

TEST_F(Dialogs, PauseIsRefusedUnderTheTipDuringALinkAndWhilePaused) {
  Start();
  EnterGame();
  Tap(game()->PauseObj);
  EXPECT_EQ(OpenWindow<PauseWin>(), nullptr) << "not under the level tip";
  // EnterGame returns with the level tip still up; from here on the board can be played.
  WaitForPlay();
  PlayBoard(1, {"a.a", "b.b"}, 100);
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(game()->play._linkSprite) << "the line shows";
  // Calls the handler itself, so the refusal is shown to lie in the handler and not in a button
  // that takes no tap.
  game()->PauseHandle();
  EXPECT_EQ(OpenWindow<PauseWin>(), nullptr) << "not while the line shows";
  RunFor(0.3);
  game()->PauseHandle();
  PauseWin* first = OpenWindow<PauseWin>();
  ASSERT_NE(first, nullptr);
  game()->PauseHandle();
  EXPECT_EQ(WindowsBase::GetWinNum(), 1) << "a second pause opens nothing";
}

TEST_F(Dialogs, EscapeInTheWindowPausesPlay) {
  Start();
  EnterGame();
  GameScene::KeyPressed(scene, "Escape");
  EXPECT_EQ(OpenWindow<PauseWin>(), nullptr) << "the tip is up";
  WaitForPlay();
  // Another key first, to show that it is Escape that pauses and not just any key press.
  GameScene::KeyPressed(scene, "Space");
  EXPECT_EQ(OpenWindow<PauseWin>(), nullptr);
  GameScene::KeyPressed(scene, "Escape");
  EXPECT_NE(OpenWindow<PauseWin>(), nullptr);
  EXPECT_TRUE(game()->play.isPause);
}

TEST_F(Dialogs, MenuFromThePauseLeavesWithoutSaving) {
  Start();
  EnterAndPlay();
  PlayBoard(3, {"a.a", "b.b"}, 100);
  TapCell(1, 1);
  TapCell(3, 1);
  RunFor(1);
  // Without points on the board, a high score of 0 afterwards would say nothing about saving.
  ASSERT_GT(game()->score(), 0);
  Tap(game()->PauseObj);
  RunFor(1);
  Tap(OpenWindow<PauseWin>()->Menu);
  ASSERT_TRUE(BackOnMenu());
  EXPECT_EQ(game(), nullptr);
  EXPECT_EQ(GameData::getHighScore(GameData::scoreMode_Index), 0);
  // The default of -1 tells a missing entry from a stored 0: leaving must not write the entry at
  // all.
  EXPECT_EQ(engine::PrefStore::Current().GetInt(
                "HIGHSCORES_" + std::to_string(GameData::scoreMode_Index), -1),
            -1);
  EXPECT_EQ(WindowsBase::GetWinNum(), 0) << "the page took its windows with it";
}

TEST_F(Dialogs, TimeOutDuringALinkOpensTheGameOverWhenTheLineGoes) {
  Start();
  EnterAndPlay();
  PlayBoard(2, {"a.a", "b.b"}, 100);
  // With the countdown frozen, the direct call below is the one thing that can end the game, and
  // it falls exactly while the line shows.
  FreezeCountdown();
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(game()->play._linkSprite);
  game()->timeOutHandle();
  // The game ends at once and further picks are barred, but the window waits until the line has
  // gone.
  EXPECT_TRUE(game()->play.isGameEnd);
  EXPECT_FALSE(game()->play.can_select);
  EXPECT_EQ(OpenWindow<GameOverWin>(), nullptr) << "not before the line goes";
  RunFor(0.3);
  GameOverWin* over = OpenWindow<GameOverWin>();
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->levelnum, 2);
  EXPECT_EQ(BoardAlpha(), 0);
  game()->ShowGameOverHandle();
  EXPECT_EQ(WindowsBase::GetWinNum(), 1) << "one game over window";
  // Cell (1, 2) still holds a picture, so the tap is refused because the game is over and not
  // because the cell is empty.
  TapCell(1, 2);
  EXPECT_FALSE(game()->play.selectA);

  RunFor(1.5);
  ASSERT_GT(game()->score(), 0);
  Tap(over->Replay);
  ASSERT_TRUE(BackOnMenu());
  EXPECT_EQ(GameData::getHighScore(GameData::scoreMode_Index), 0)
      << "an unfinished level saves no high score";
}

TEST_F(Dialogs, TimeOutWithNoLineOpensTheGameOverAtOnce) {
  Start();
  EnterAndPlay();
  PlayBoard(1, {"a.a", "b.b"}, 1);
  // One unit goes in the first tick; the next finds none left.
  ASSERT_TRUE(RunUntil([&] { return game()->play.isGameEnd; }, 6));
  EXPECT_NE(OpenWindow<GameOverWin>(), nullptr);
  EXPECT_EQ(BoardAlpha(), 0);
}

// The shop's offer and where a shortage of gems leads.
TEST_F(Dialogs, ShopOrTextTipAfterTheOffer) {
  const struct {
    const char* name;
    int earnGem;
    bool paidRecently;
    bool shopShown;
  } cases[] = {
      {"offer on", 1, false, true},
      {"offer waiting for its period", 1, true, false},
      {"no offer online", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    // Set before the game screen is entered, as the shop button's state is checked as soon as play
    // begins.
    GameData::earn_gem = c.earnGem;
    if (c.paidRecently) GameData::SaveEarnTime();
    EnterAndPlay();
    EXPECT_EQ(game()->ShopButtom->gameObject().activeSelf(), c.shopShown);
    PlayBoard(1, {"a.a", "b.b"}, 100);
    // With no gems left the shuffle cannot be paid for, and the tap leads to the shop or to the
    // tip.
    GameConfig::GEMNUM = 0;
    Tap(game()->Frush_Button);
    EXPECT_EQ(OpenWindow<Shop>() != nullptr, c.shopShown);
    EXPECT_EQ(WindowsBase::Contain(kTxtTipId), !c.shopShown);
    // The shop pauses play and hides the board, whereas the tip leaves both alone: with it up, a
    // tap still picks a tile.
    EXPECT_EQ(game()->play.isPause, c.shopShown);
    EXPECT_EQ(BoardAlpha(), c.shopShown ? 0 : 1);
    TapCell(1, 1);
    EXPECT_EQ(static_cast<bool>(game()->play.selectA), !c.shopShown) << "no taps under the shop";
    if (!c.shopShown) {
      // A second request while the tip shows opens no other.
      game()->ShowShopWin();
      EXPECT_EQ(WindowsBase::GetWinNum(), 1);
      // The tip goes by itself within 4 s, with no tap to close it.
      ASSERT_TRUE(RunUntil([&] { return !WindowsBase::Contain(kTxtTipId); }, 4));
    }
  }
}

// Leaving from the shop's "app" and coming back: paid only after more than 15 s away.
TEST_F(Dialogs, EarnGemsAfterVisitingTheApp) {
  // Seconds away: 15 pays nothing and 16 pays, which pins the limit as more than 15.
  const struct {
    int away;
    int paid;
  } cases[] = {{20, 5}, {16, 5}, {15, 0}, {10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    GameData::earn_gem = 1;
    EnterAndPlay();
    PlayBoard(1, {"a.a", "b.b"}, 100);
    const int gems = GameConfig::GEMNUM;
    Tap(game()->ShopButtom);
    ASSERT_NE(OpenWindow<Shop>(), nullptr);
    RunFor(1);
    // Cleared before the tap on Go, so that the one "MoreGame" request counted below is known to
    // come from it.
    phone->requests.clear();
    Tap(OpenWindow<Shop>()->Go);
    ASSERT_TRUE(RunUntil([&] { return OpenWindow<Shop>() == nullptr; }));
    EXPECT_TRUE(GameConfig::openEarn);
    EXPECT_FALSE(game()->play.isPause);
    EXPECT_EQ(BoardAlpha(), 1);
    EXPECT_EQ(Requests("MoreGame"), 1);

    scene.ApplicationPause(true);
    // The test's own clock is moved between leaving and returning, so the time away passes without
    // waiting.
    localTime.tm_sec += c.away;
    scene.ApplicationPause(false);
    runner.Frame();
    EXPECT_FALSE(GameConfig::openEarn) << "one return ends the offer";
    EXPECT_EQ(GameConfig::GEMNUM, gems + c.paid);
    // After a payout the shop button goes until the next offer; a visit that was too short leaves
    // it in place.
    EXPECT_EQ(game()->ShopButtom->gameObject().activeSelf(), c.paid == 0);
    if (c.paid) {
      EXPECT_EQ(engine::PrefStore::Current().GetInt("GemNum"), gems + c.paid);
      EXPECT_FALSE(GameData::CheckEarnTime()) << "the offer waits for its period again";
    }
    // A later pause and resume pays nothing more.
    scene.ApplicationPause(true);
    // Five minutes is far beyond the limit, so this return would pay if the offer were still open.
    localTime.tm_min += 5;
    scene.ApplicationPause(false);
    EXPECT_EQ(GameConfig::GEMNUM, gems + c.paid);
  }
}

TEST_F(Dialogs, NewRecordBannerGrowsShrinksAndGoes) {
  Start();
  // A low record to beat: points from the first link have to pass 5 before the banner shows.
  GameData::saveHighSore(GameData::scoreMode_Index, 5, false);
  EnterAndPlay();
  PlayBoard(1, {"a.a", "b.b"}, 100);
  FreezeCountdown();
  auto banners = [&] {
    // A banner marked for destruction can still be among the page's children, so it is left out of
    // the count.
    int n = 0;
    for (size_t k = 0; k < page()->childCount(); ++k)
      n += page()->child(k)->GetComponent<newRecord>() && !page()->child(k)->destroyPending();
    return n;
  };
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(RunUntil([&] { return game()->newRecord; }, 2));
  EXPECT_EQ(banners(), 1);
  RunFor(0.7);
  EXPECT_EQ(banners(), 1) << "grown, then held";
  EXPECT_TRUE(game()->play._isGame) << "play goes on under the banner";
  // Together with the 0.7 s above this makes 1.7 s, past the time at which the banner is gone.
  RunFor(1.0);
  EXPECT_EQ(banners(), 0) << "gone after about 1.4 s";
}

}  // namespace
