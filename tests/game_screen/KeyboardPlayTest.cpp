/*
 * Plays the game through key presses alone and checks what they did to the board, the gem count,
 * the open window and the focus. A press is queued on the scene and takes effect when a frame
 * runs, so the checks read state after that frame. KeyboardPlay holds the cursor's cell and the
 * focused button, and the tests compare both with where the drawn KeyCursor object stands. Board
 * tests first enter play and then lay out a small board, so the cells under the cursor are known.
 */
#include <set>
#include <string>
#include <vector>

#include "common/ScreenFixture.h"
#include "game_screen/KeyboardPlay.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"

namespace {

class KeyboardPlayTest : public ScreenScene {
 protected:
  // A key as the window's input layer delivers it: heard in the next frame.
  void Key(const std::string& name, int times = 1) {
    // One frame for each press, so repeats are heard one after another: Key("Down", 15) runs 15
    // frames.
    for (int k = 0; k < times; ++k) {
      scene.QueueKey(name);
      runner.Frame();
    }
  }
  KeyboardPlay* keys() const { return control->gameObject().GetComponent<KeyboardPlay>(); }
  // The cursor when it is drawn, else none.
  engine::SceneObject* Cursor() const {
    // The object can exist while hidden, so being found is not enough; both cases come back as
    // null.
    engine::SceneObject* c = scene.Find("KeyCursor");
    return c && c->activeInHierarchy() ? c : nullptr;
  }
  bool CursorOnCell(int i, int j) const {
    engine::SceneObject* c = Cursor();
    if (!c) return false;
    const engine::Vec3 at = game()->play.CellWorld(i, j);
    return std::abs(c->position().x - at.x) < 1e-4 && std::abs(c->position().y - at.y) < 1e-4;
  }
  bool CursorOn(const engine::Ref<GameButton>& b) const {
    engine::SceneObject* c = Cursor();
    if (!c || !b) return false;
    const engine::SceneObject& o = b->gameObject();
    // The middle of the touch area, not the object's origin, so a collider with an offset still
    // matches.
    const engine::Vec2 centre = o.TransformPoint(o.collider()->offset);
    return std::abs(c->position().x - centre.x) < 1e-4 &&
           std::abs(c->position().y - centre.y) < 1e-4;
  }
  bool Cleared(int i, int j) const { return game()->play.GetMapXY(i, j) == -1; }
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheCursorWithinTheBoardAndEnterOrSpaceTapTheTile) {
  Start();
  EnterAndPlay();
  // A row's place in the list is j and a letter's place in it is i, both from 1: the a tiles are
  // at (1, 1) and (3, 1), the b tiles at (1, 2) and (4, 3).
  PlayBoard(1, {"a.a", "b..", "...b"}, 100);
  FreezeCountdown();
  RunFor(0.2);
  EXPECT_EQ(Cursor(), nullptr) << "no cursor before the first key";

  struct Step {
    const char* key;
    int times;
    int i, j;  // the cursor's cell after the keys
  };
  // The cursor crosses empty cells and stops at the edges of the 8 by 10 board. Down 15 from row 1
  // needs 9 presses to reach row 10 and the other 6 change nothing; Right 9 from column 3 needs 5
  // to reach column 8.
  const Step steps[] = {
      {"Down", 1, 1, 1},    // the first press only shows the cursor
      {"Left", 1, 1, 1},    // the board's edge holds it
      {"Up", 1, 1, 1},      //
      {"Return", 1, 1, 1},  // taps a (1, 1)
      {"Right", 2, 3, 1},   //
      {"Space", 1, 3, 1},   // taps the other a: the pair links
      {"Down", 15, 3, 10},  //
      {"Right", 9, 8, 10},  //
      {"Up", 8, 8, 2},      //
      {"Left", 7, 1, 2},    //
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " x" + std::to_string(s.times));
    Key(s.key, s.times);
    EXPECT_TRUE(CursorOnCell(s.i, s.j));
    EXPECT_EQ(keys()->cursorI, s.i);
    EXPECT_EQ(keys()->cursorJ, s.j);
    if (std::string(s.key) == "Return") {
      ASSERT_TRUE(game()->play.selectA) << "the tile under the cursor is selected";
      EXPECT_EQ(game()->play.selectA->xIndex, 1);
      EXPECT_EQ(game()->play.selectA->yIndex, 1);
    }
  }
  EXPECT_TRUE(Cleared(1, 1) && Cleared(3, 1)) << "the two a went";
  RunFor(0.5);
  // Enter on an empty cell selects nothing; on b (1, 2) it selects that tile.
  Key("Up");
  // The cursor is already in column 1, so the edge holds it on (1, 1), the cell the first a left
  // empty.
  Key("Left", 8);
  Key("Return");
  EXPECT_FALSE(game()->play.selectA);
  Key("Down");
  Key("Return");
  ASSERT_TRUE(game()->play.selectA);
  EXPECT_EQ(game()->play.selectA->Type, 2);
}

TEST_F(KeyboardPlayTest, HIsSearchAndRIsRefreshWithTheirPricesAndChecks) {
  struct Case {
    const char* key;
    int gems;
    int gemsAfter;
    bool hint, shuffled, shop;
  };
  // A hint costs one gem and a shuffle two. With none left nothing is spent and the shop opens
  // instead; that case also sends the key in lower case.
  const Case cases[] = {{"H", 5, 4, true, false, false},
                        {"R", 5, 3, false, true, false},
                        {"h", 0, 0, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Each case gets a fresh fixture, so windows and gems of the one before don't carry over. The
    // framework's own SetUp and TearDown pair up with these calls.
    TearDown();
    SetUp();
    scene.Clear();
    Start();
    GameData::earn_gem = 1;  // the shop's offer is on
    EnterAndPlay();
    PlayBoard(1, {"ab", "ab"}, 100);
    GameConfig::GEMNUM = c.gems;
    Key(c.key);
    EXPECT_EQ(GameConfig::GEMNUM, c.gemsAfter);
    EXPECT_EQ(game()->play._isHint, c.hint);
    EXPECT_EQ(!game()->play.hasTileMap, c.shuffled) << "a shuffle drops the tile table";
    EXPECT_EQ(OpenWindow<Shop>() != nullptr, c.shop);
  }
}

TEST_F(KeyboardPlayTest, EscapePausesAndClosesTheOpenWindowAsItsResumeOrCloseButtonWould) {
  Start();
  GameData::earn_gem = 1;  // the shop's offer is on
  EnterAndPlay();
  Key("Escape");
  ASSERT_NE(OpenWindow<PauseWin>(), nullptr);
  EXPECT_TRUE(game()->play.isPause);
  RunFor(1);
  EXPECT_EQ(Cursor(), nullptr) << "the board's cursor hides under a window";
  Key("Escape");
  RunFor(1);
  EXPECT_EQ(OpenWindow<PauseWin>(), nullptr);
  EXPECT_FALSE(game()->play.isPause) << "resumed";

  // Without gems H opens the shop, which gives Escape a second kind of window to close.
  GameConfig::GEMNUM = 0;
  Key("H");
  ASSERT_NE(OpenWindow<Shop>(), nullptr);
  RunFor(1);
  Key("Escape");
  RunFor(1);
  EXPECT_EQ(OpenWindow<Shop>(), nullptr);
  EXPECT_FALSE(game()->play.isPause);
  EXPECT_EQ(GameConfig::GEMNUM, 0) << "closed, not bought";
}

TEST_F(KeyboardPlayTest, TabReachesEveryButtonOfTheWindowInTurnAndEnterPressesIt) {
  Start();
  EnterAndPlay();
  Key("Escape");
  RunFor(1);
  PauseWin* pause = OpenWindow<PauseWin>();
  ASSERT_NE(pause, nullptr);
  const std::vector<GameButton*> buttons = KeyboardPlay::Buttons(pause->gameObject());
  ASSERT_GE(buttons.size(), 4u);
  std::set<GameButton*> reached;
  // As many presses as buttons must give as many different buttons, so none is skipped or visited
  // twice; the next press has to land on the first again.
  for (size_t k = 0; k < buttons.size(); ++k) {
    Key("Tab");
    reached.insert(keys()->focus.get());
    EXPECT_TRUE(CursorOn(keys()->focus)) << "the cursor frames the focused button";
  }
  EXPECT_EQ(reached.size(), buttons.size());
  Key("Tab");
  EXPECT_EQ(keys()->focus.get(), buttons[0]) << "Tab goes round";
  // The loop below ends only once Tab brings the focus to Menu.
  EXPECT_TRUE(reached.count(pause->Menu.get()));

  while (keys()->focus.get() != pause->Menu.get()) Key("Tab");
  Key("Return");
  EXPECT_TRUE(BackOnMenu()) << "Enter pressed Menu";
}

TEST_F(KeyboardPlayTest, EscapeGoesBackFromTheHelpAndHighScorePagesAndTabReachesTheMenu) {
  Start();
  for (const char* page : {"help", "high"}) {
    SCOPED_TRACE(page);
    ASSERT_NE(menu(), nullptr);
    const engine::Ref<GameButton> target =
        std::string(page) == "help" ? menu()->HelpButton : menu()->HighButton;
    while (keys()->focus.get() != target.get()) Key("Tab");
    Key("Return");
    ASSERT_TRUE(RunUntil([&] {
      // The loop variable hides the fixture's page() method, hence this->.
      return (this->page()->GetComponent<HelpPage>() || this->page()->GetComponent<HighPage>()) &&
             GameControl::GAME_STATE != GameControl::MENU_INDEX;
    }));
    RunFor(1);
    Key("Escape");
    // The next pass starts from the menu's buttons, so each page has to lead back there.
    EXPECT_TRUE(BackOnMenu());
  }
}

}  // namespace
