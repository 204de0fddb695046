/*
 * Plays the hammer, the hint search and the bomb on the full game screen and checks what each
 * costs and leaves behind. The hammer goes through real touches on its button, while the search
 * and the bomb are called directly. Gems are set through GameConfig::GEMNUM after the board is
 * laid, and effects that take time are given frames to finish before tiles and scores are read.
 */
#include <optional>

#include "PlayLoopFixture.h"

namespace {

class PowerUps : public PlayLoopFixture {
 protected:
  engine::Vec2 HammerButton() const {
    const engine::Vec3 p = page->Humer_Button->gameObject().position();
    return {p.x, p.y};
  }
  // Presses the hammer button, drags to a point and lets go there.
  void HammerTo(engine::Vec2 to) {
    runner.Press(HammerButton());
    runner.Frame();
    runner.Drag(to);
    runner.Frame();
    runner.Release(to);
    runner.Frame();
  }
  int TilesLeft() { return static_cast<int>(page->play.Tiles().size()); }
};

TEST_F(PowerUps, HammerGesture) {
  const std::vector<std::string> board = {"ab.", "cab", "c"};
  const engine::Vec2 cell = CellPoint(1, 1);
  struct Case {
    const char* name;
    int gems;
    std::optional<engine::Vec2> to;  // none: only a press
    int gemsAfter;
    bool shop;
    bool struck;
  };
  // A miss gives the gem back: 3 becomes 2 on the press and is 3 again at the end, while a hit
  // leaves 2. An offset of 0.2 from the centre still counts as the tile; 0.28 falls between two
  // cells.
  const Case cases[] = {
      {"no gems", 0, std::nullopt, 0, true, false},
      {"released on a tile", 3, engine::Vec2{cell.x + 0.2f, cell.y - 0.2f}, 2, false, true},
      {"released on the seam", 3, engine::Vec2{cell.x + 0.28f, cell.y}, 3, false, false},
      {"released off the board", 3, engine::Vec2{0, 3.6f}, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(board);
    GameConfig::GEMNUM = c.gems;
    const int windows = Windows();
    if (!c.to) {
      runner.Press(HammerButton());
      runner.Frame();
      EXPECT_FALSE(page->Humer_Button->HammerSelectObj) << "no hammer without a gem";
      EXPECT_FALSE(page->play._hammer_in_hand);
      runner.Release(HammerButton());
      runner.Frame();
    } else {
      runner.Press(HammerButton());
      runner.Frame();
      ASSERT_TRUE(page->Humer_Button->HammerSelectObj);
      EXPECT_EQ(GameConfig::GEMNUM, c.gems - 1) << "paid on the press";
      runner.Drag(*c.to);
      runner.Frame();
      const engine::Vec3 h = page->Humer_Button->HammerSelectObj->position();
      EXPECT_NEAR(h.x, c.to->x, 1e-5);
      EXPECT_NEAR(h.y, c.to->y, 1e-5);
      Tile* other = TileAt(2, 1);
      ASSERT_NE(other, nullptr);
      page->play.selectTile(*other);
      EXPECT_FALSE(page->play.selectA) << "no taps while the hammer is in hand";
      runner.Release(*c.to);
      runner.Frame();
    }
    EXPECT_EQ(Windows() > windows, c.shop) << "the shop is asked for";
    EXPECT_EQ(Plays(GameConfig::HumerClip), c.struck ? 1 : 0);
    // The hammer's sound comes with the release, but the tiles, the crush sound and the hammer
    // object need this time to settle.
    RunFor(0.25);
    EXPECT_EQ(GameConfig::GEMNUM, c.gemsAfter);
    EXPECT_FALSE(page->play._hammer_in_hand);
    EXPECT_FALSE(page->Humer_Button->HammerSelectObj);
    // Six tiles are laid; a strike takes the one hit and its twin, leaving four.
    EXPECT_EQ(TilesLeft(), c.struck ? 4 : 6);
    EXPECT_EQ(page->play.endCount, TilesLeft());
    if (c.struck) {
      EXPECT_FALSE(TileAt(1, 1));
      EXPECT_FALSE(TileAt(2, 2)) << "the other a goes with it";
      EXPECT_EQ(page->play.GetMapXY(2, 2), -1);
      EXPECT_EQ(page->tmpScore, 0) << "no score for a hammer";
      EXPECT_EQ(Plays(GameConfig::CrushClip), 1);
    }
    engine::Log::Take();
  }
}

// One strike removes both a's and so empties the board. The bonus is 10 points for each whole unit
// left: 100.6 units count as 100 and give 1000.
TEST_F(PowerUps, HammeringTheLastPairCompletesTheLevel) {
  Lay({"a..a"}, 100.6f);
  GameConfig::GEMNUM = 1;
  HammerTo(CellPoint(4, 1));
  RunFor(0.25);
  EXPECT_EQ(Plays(GameConfig::levelClearClip), 1);
  EXPECT_EQ(page->tmpScore, 1000) << "the bonus of 100 units";
  EXPECT_EQ(page->score(), 1000);
}

TEST_F(PowerUps, TheHintStaysStaleAfterAStrike) {
  Lay({"aa", "bb"});
  GameConfig::GEMNUM = 2;
  ASSERT_TRUE(page->play.hintA && page->play.hintB);
  // Copied by value, so it can still be compared after the strike.
  const CellPair hinted = *page->play.hintA;
  ASSERT_EQ(page->play.GetMapXY(hinted[0], hinted[1]), 0) << "the a's are the hint";
  HammerTo(CellPoint(1, 1));
  RunFor(0.25);
  ASSERT_FALSE(TileAt(1, 1));
  EXPECT_EQ(*page->play.hintA, hinted);
  const float before = Time();
  page->play.SearchHandle();
  EXPECT_EQ(LogCount("=====error====CreateHint1======="), 1);
  EXPECT_EQ(LogCount("=====error====CreateHint2======="), 1);
  // Two gems at the start: one went on the hammer, the other on this search.
  EXPECT_EQ(GameConfig::GEMNUM, 0) << "the gem is spent all the same";
  EXPECT_NEAR(Time() - before, 1, 1e-4);
}

TEST_F(PowerUps, BombRemovesARandomPairAndAddsATimeUnit) {
  struct Case {
    float start;
    float after;
  };
  // The bomb adds one unit, but the full bar of 150 is the limit: 149.5 ends at 150, not 150.5.
  for (const Case c : {Case{100, 101}, Case{149.5f, 150}}) {
    SCOPED_TRACE(c.start);
    Lay({"aabb", "ccdd"}, c.start);
    GameConfig::GEMNUM = 1;
    page->play.BombHandle();
    EXPECT_EQ(GameConfig::GEMNUM, 0);
    EXPECT_NEAR(Time(), c.after, 1e-4);
    EXPECT_EQ(page->play.endCount, 6);
    // endCount drops at once; the frames give the removed tiles time to leave Tiles().
    runner.Frame();
    runner.Frame();
    std::vector<int> count(4, 0);
    // Type is one above the picture's number in the map, so an a has Type 1 and is counted at
    // index 0.
    for (Tile* t : page->play.Tiles()) ++count[t->Type - 1];
    int pairsLeft = 0;
    for (int n : count) {
      EXPECT_TRUE(n == 0 || n == 2) << "a whole pair goes";
      pairsLeft += n == 2;
    }
    EXPECT_EQ(pairsLeft, 3);
    EXPECT_EQ(page->tmpScore, 0);
    page->play.BombHandle();
    EXPECT_EQ(page->play.endCount, 6) << "no gem left: nothing goes";
    EXPECT_EQ(GameConfig::GEMNUM, 0);
    engine::Log::Take();
  }
}

}  // namespace
