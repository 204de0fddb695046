/*
 * Checks what the player sees: the red flash and shake of a wrong pair, the look of a hinted tile
 * against a selected one, and the hammer's mark and burst. Input goes through taps and drags on
 * the page, then frames are run and tile positions, look objects or rendered pixels are read. Many
 * checks depend on the moment they are made, so waits are set from the time constants of the code
 * under test, with a few hundredths of a second to either side. Positions are compared in world
 * units, 100 design pixels to one.
 */
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "PlayLoopFixture.h"
#include "common/SettingOn.h"
#include "content/anim/HammerImpact.h"
#include "display/Motion.h"
#include "engine/render/Renderer.h"

namespace {

class PlayFeedback : public PlayLoopFixture {
 protected:
  // The look object and the tile's own state must agree; either alone could be left behind after
  // the flash.
  static bool Wrong(Tile* t) {
    return t->WrongLook && t->WrongLook->activeSelf() && t->ShowingWrong();
  }
  // How far the tile stands from its cell's place, world units.
  float OffRest(Tile* t, int i, int j) {
    const engine::Vec3 p = t->gameObject().position(), c = page->play.CellWorld(i, j);
    return std::hypot(p.x - c.x, p.y - c.y);
  }
};

struct Cell {
  int i, j;
};

// A wrong pair flashes its tiles; in full motion they shake, and all are back at rest after.
TEST_F(PlayFeedback, AWrongPairFlashesItsTilesAndLeavesThemAtRest) {
  struct Case {
    const char* name;
    Cell first, second;
    std::vector<Cell> flashing;
  };
  // On this board the two a's touch only at a corner and would need three turns to join. Tapping
  // the selected tile again counts as wrong too, but only that one tile flashes.
  const Case cases[] = {
      {"another picture", {1, 1}, {2, 1}, {{1, 1}, {2, 1}}},
      {"like tiles with no route", {1, 1}, {2, 2}, {{1, 1}, {2, 2}}},
      {"the selected tile again", {1, 1}, {1, 1}, {{1, 1}}},
  };
  for (bool reduced : {false, true}) {
    // Made inside the loop so that the setting lasts for the reduced pass only.
    std::optional<SettingOn> on;
    if (reduced) on.emplace(Motion::kSetting);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reduced ? ", reduced motion" : ""));
      Lay({"ab", "ba", "cc"});
      Tap(c.first.i, c.first.j);
      EXPECT_FALSE(Wrong(TileAt(c.first.i, c.first.j))) << "one tap is no wrong pair";
      Tap(c.second.i, c.second.j);
      const double from = engine::Clock::Now();
      float mostOff = 0;
      for (const Cell& f : c.flashing) EXPECT_TRUE(Wrong(TileAt(f.i, f.j))) << f.i << "," << f.j;
      EXPECT_FALSE(Wrong(TileAt(1, 3))) << "a tile off the pair";
      std::vector<float> alphas;
      // Stops 0.03 s before the flash ends, so the samples fall inside it. The 0.05 s run further
      // down then carries the clock about 0.02 s past the end.
      while (engine::Clock::Now() < from + Tile::kWrongTime - 0.03) {
        runner.Frame();
        Tile* t = TileAt(c.second.i, c.second.j);
        // The largest offset is kept because a shaking tile also passes through its rest place,
        // where a single sample would read nothing.
        mostOff = std::max(mostOff, OffRest(t, c.second.i, c.second.j));
        alphas.push_back(t->WrongLook->renderer()->color.a);
      }
      if (reduced) {
        EXPECT_EQ(mostOff, 0.0f) << "no shake";
        for (float a : alphas) EXPECT_EQ(a, 1.0f) << "a still red";
      } else {
        EXPECT_GT(mostOff, 0.02f) << "a shake that shows";
        // The shake is given in design pixels, hence the division by 100; the small margin is for
        // float rounding.
        EXPECT_LE(mostOff, Tile::kShakeDesign / 100 + 1e-5f);
        EXPECT_LT(alphas.back(), alphas.front()) << "the flash fades";
      }
      RunFor(0.05);
      for (const Cell& f : c.flashing) {
        Tile* t = TileAt(f.i, f.j);
        EXPECT_FALSE(Wrong(t)) << "gone at " << Tile::kWrongTime << " s";
        // Compared exactly: the tile must be set back on its place, as a leftover of the last
        // shake offset would fail here.
        EXPECT_EQ(t->gameObject().position().x, page->play.CellWorld(f.i, f.j).x) << "back at rest";
        EXPECT_EQ(t->gameObject().position().y, page->play.CellWorld(f.i, f.j).y);
      }
    }
  }
}

TEST_F(PlayFeedback, AShakingTileThatLinksOrFliesLeavesFromItsCell) {
  // Linked during its shake: the score flies from the cell.
  Lay({"ab.", "b.a"});
  // The b's at (2, 1) and (1, 2) join through the empty cell (2, 2), so the third tap makes a real
  // link while the first b still shakes.
  Tap(1, 1);
  Tap(2, 1);  // wrong: b now selected and shaking
  RunFor(0.03);
  Tile* b = TileAt(2, 1);
  // Makes sure the tile is off its cell at this moment, or the zero offset after the link would
  // prove nothing.
  ASSERT_GT(OffRest(b, 2, 1), 0.0f);
  Tap(1, 2);
  EXPECT_TRUE(b->removed) << "the b's linked";
  EXPECT_EQ(OffRest(b, 2, 1), 0.0f);
  EXPECT_FALSE(b->ShowingWrong());

  // Shuffled during its shake: the flight wins and the tile lands on its new cell.
  Lay({"ab", "ba", "cc"});
  Tap(1, 1);
  Tap(2, 1);
  RunFor(0.04);
  page->play.reflash();
  ASSERT_TRUE(ShuffleLands());
  RunFor(0.5);
  // Measured from the tile's own indices, since the shuffle has given it a new cell.
  for (Tile* t : page->play.Tiles()) EXPECT_EQ(OffRest(t, t->xIndex, t->yIndex), 0.0f) << t->Type;
}

// The hint's look differs from the selection's at least half as much as the selection's look
// differs from a plain tile, in rendered pixels of the same picture.
TEST_F(PlayFeedback, AHintedTileLooksUnlikeASelectedOne) {
  // One picture throughout, so a pixel difference comes from the look and not the drawing. The
  // gaps matter as well: cells are 56 pixels apart and the compared box reaches 32 from the
  // centre, so a tile in the next cell, starting at 28, would get into it.
  Lay({"a.a.a.a.", "........", "a.a....."});
  GameConfig::GEMNUM = 5;
  page->play.SearchHandle();
  std::vector<Tile*> hinted, others;
  for (Tile* t : page->play.Tiles()) (t->Hinted() ? hinted : others).push_back(t);
  ASSERT_EQ(hinted.size(), 2u);
  ASSERT_GE(others.size(), 2u);
  Tile* selected = others[0];
  Tile* plain = others[1];
  selected->Selected(true);  // pulses in step with the hinted tiles
  EXPECT_FALSE(selected->Hinted());
  RunFor(1.6);  // the star ring is gone
  engine::Renderer renderer(480, 800);
  ASSERT_TRUE(renderer.ok());
  renderer.Draw(scene);
  const std::vector<uint8_t> px = renderer.Pixels();
  // Mean absolute channel difference between the 64 x 64 boxes round two tiles.
  auto diff = [&](Tile* p, Tile* q) {
    auto centre = [](Tile* t) {
      const engine::Vec3 w = t->gameObject().position();
      // The canvas centre is (240, 400) and world y points up while pixel rows run down: a tile at
      // (0.56, 1) is centred on pixel (296, 300).
      return std::pair<int, int>{static_cast<int>(std::lround(240 + w.x * 100)),
                                 static_cast<int>(std::lround(400 - w.y * 100))};
    };
    const auto [px0, py0] = centre(p);
    const auto [qx0, qy0] = centre(q);
    long sum = 0, n = 0;
    // Averages 64 x 64 x 3 = 12288 samples and leaves out alpha. There is no bounds check, so
    // tiles must stand at least 32 pixels inside the canvas.
    for (int dy = -32; dy < 32; ++dy)
      for (int dx = -32; dx < 32; ++dx)
        for (int k = 0; k < 3; ++k, ++n)
          sum += std::abs(px[((py0 + dy) * 480 + px0 + dx) * 4 + k] -
                          px[((qy0 + dy) * 480 + qx0 + dx) * 4 + k]);
    return static_cast<double>(sum) / n;
  };
  const double selectedVsPlain = diff(selected, plain);
  const double hintVsSelected = diff(hinted[0], selected);
  // A floor for the yardstick: if the selection hardly showed, half of its difference would be too
  // easy to beat.
  ASSERT_GT(selectedVsPlain, 3) << "the selection shows";
  EXPECT_GT(hintVsSelected, selectedVsPlain / 2)
      << "hint " << hintVsSelected << " against selection " << selectedVsPlain;
  // The control: two tiles with the same look in different places must come out close, so the
  // difference above is not due to position.
  EXPECT_LT(diff(hinted[0], hinted[1]), hintVsSelected / 4) << "both hinted tiles alike";

  // Touching a tile ends the hint and selects with the selection's look.
  Tap(hinted[0]->xIndex, hinted[0]->yIndex);
  EXPECT_FALSE(hinted[1]->Hinted());
  EXPECT_FALSE(hinted[1]->HintLook->activeSelf());
  EXPECT_TRUE(hinted[0]->SelectedLook->activeSelf());
  EXPECT_FALSE(hinted[0]->HintLook->activeSelf());
}

class HammerFeedback : public PlayFeedback {
 protected:
  engine::Vec2 HammerButton() const {
    const engine::Vec3 p = page->Humer_Button->gameObject().position();
    return {p.x, p.y};
  }
  engine::SceneObject* Mark() const {
    engine::SceneObject* m = page->Humer_Button->HammerMarkObj.get();
    // An object waiting to be destroyed can still be reached through the pointer, so it is counted
    // as gone here, as in Impacts().
    return m && !m->destroyPending() ? m : nullptr;
  }
  std::vector<anim::HammerImpact*> Impacts() {
    std::vector<anim::HammerImpact*> out;
    page->gameObject().GetComponentsInChildren(out);
    std::erase_if(out, [](auto* c) { return c->gameObject().destroyPending(); });
    return out;
  }
};

TEST_F(HammerFeedback, TheMarkFollowsTheDragOntoTheCellItWouldStrike) {
  Lay({"ab.", "cab", "c"});
  GameConfig::GEMNUM = 3;
  runner.Press(HammerButton());
  runner.Frame();
  const engine::Vec2 c11 = CellPoint(1, 1);
  struct Step {
    const char* name;
    engine::Vec2 at;
    std::optional<Cell> marked;
  };
  // The seam lies 0.28 from the centre, half of the 0.56 between cells, and belongs to neither
  // tile. The corner point is 0.2 off both ways, so it is still inside the tile, and the mark must
  // snap to the middle and not stay under the pointer.
  const Step steps[] = {
      {"near a corner of a tile", {c11.x + 0.2f, c11.y - 0.2f}, Cell{1, 1}},
      {"on the next tile", CellPoint(2, 1), Cell{2, 1}},
      {"on an empty cell", CellPoint(3, 1), std::nullopt},
      {"on the seam", {c11.x + 0.28f, c11.y}, std::nullopt},
      {"back on a tile", CellPoint(2, 2), Cell{2, 2}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    runner.Drag(s.at);
    runner.Frame();
    engine::SceneObject* m = Mark();
    if (!s.marked) {
      // Either no mark object or a hidden one will do.
      EXPECT_TRUE(!m || !m->activeSelf());
      continue;
    }
    ASSERT_TRUE(m && m->activeSelf());
    const engine::Vec3 p = m->position(), cell = page->play.CellWorld(s.marked->i, s.marked->j);
    EXPECT_NEAR(p.x, cell.x, 1e-5);
    EXPECT_NEAR(p.y, cell.y, 1e-5);
  }
  EXPECT_TRUE(Impacts().empty()) << "no burst before a strike";
  runner.Release(CellPoint(2, 2));
  runner.Frame();
  EXPECT_FALSE(Mark()) << "gone on release";
  // The strike comes down on the marked tile's middle, with its burst there.
  const engine::Vec3 cell = page->play.CellWorld(2, 2);
  const engine::Vec3 h = page->Humer_Button->HammerSelectObj->position();
  EXPECT_NEAR(h.x, cell.x, 1e-5);
  EXPECT_NEAR(h.y, cell.y, 1e-5);
  ASSERT_EQ(Impacts().size(), 1u);
  anim::HammerImpact* impact = Impacts()[0];
  EXPECT_NEAR(impact->gameObject().position().x, cell.x, 1e-5);
  const engine::SpriteRenderer* r = impact->gameObject().renderer();
  EXPECT_FALSE(r->enabled) << "hidden while the hammer swings";
  // Lands 0.02 s after the head comes down; adding kBurstTime then ends 0.02 s after the burst
  // should be gone.
  RunFor(anim::HammerImpact::kLandTime + 0.02);
  EXPECT_TRUE(r->enabled) << "shown as the head lands";
  RunFor(anim::HammerImpact::kBurstTime);
  EXPECT_TRUE(Impacts().empty()) << "gone " << anim::HammerImpact::kBurstTime << " s later";
}

TEST_F(HammerFeedback, AHammerPutBackTakesItsMarkWithIt) {
  Lay({"ab.", "cab", "c"});
  GameConfig::GEMNUM = 3;
  runner.Press(HammerButton());
  runner.Frame();
  runner.Drag(CellPoint(1, 1));
  runner.Frame();
  // The mark has to be there first, so that its absence after the release means it was taken away.
  ASSERT_TRUE(Mark());
  runner.Release({0, 3.6f});
  runner.Frame();
  EXPECT_FALSE(Mark());
  EXPECT_TRUE(Impacts().empty()) << "no strike off the board";
}

TEST(HammerImpactCurve, BurstsAfterTheLandingAndFades) {
  using anim::HammerImpact;
  const double land = HammerImpact::kLandTime, end = land + HammerImpact::kBurstTime;
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    EXPECT_EQ(HammerImpact::AlphaAt(land - 0.01, reduced), 0);
    EXPECT_EQ(HammerImpact::AlphaAt(land + 0.01, reduced), 1);
    EXPECT_EQ(HammerImpact::AlphaAt(end, reduced), 0);
    // Scale is exactly 1 in reduced motion and must differ from 1 in full motion, so one
    // comparison serves both passes.
    EXPECT_EQ(HammerImpact::ScaleAt(land + 0.1, reduced) == 1.0f, reduced) << "still when reduced";
  }
  EXPECT_LT(HammerImpact::AlphaAt(end - 0.02, false), 0.2f);
  EXPECT_LT(HammerImpact::ScaleAt(land, false), HammerImpact::ScaleAt(end, false));
}

}  // namespace
