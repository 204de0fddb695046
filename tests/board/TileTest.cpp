/*
 * Runs single tiles against a recording host in place of the game screen, covering picture choice,
 * the selection pulse, touch, removal and the shuffle flight. Lay gives a tile its type, host,
 * place and name, and the runner then advances the clock in steps of 0.01 s. A tile reports back
 * through its host, so the tests compare the recorded calls with the state of the tile itself.
 * References show whether an object is gone, as they turn empty once it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestTileTemplate.h"
#include "board/BoardModel.h"
#include "board/Tile.h"
#include "board/TileHost.h"
#include "common/CleanState.h"
#include "data/GameConfig.h"
#include "display/CoordinateSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "events/IntervalTimer.h"

using namespace engine;

namespace {

// A game screen that records what its tiles ask of it, in order.
class FakeTileHost : public Component, public TileHost {
 public:
  struct Effect {
    float x, y;
    int Type;
  };
  struct Landing {
    std::string name;
    // A reference and not a plain pointer, so a record kept after its tile is destroyed does not
    // dangle.
    Ref<Tile> tile;
  };
  void selectTile(Tile& tile) override {
    selected.push_back(&tile);
    calls.push_back("selectTile");
  }
  void showExpAtPos(float x, float y, int Type) override {
    effects.push_back({x, y, Type});
    calls.push_back("showExpAtPos");
  }
  void RemoveTile(const std::string& name) override {
    removedNames.push_back(name);
    calls.push_back("RemoveTile");
  }
  void SufferComplete(const std::string& name, Tile& tile) override {
    landings.push_back({name, &tile});
    calls.push_back("SufferComplete");
  }
  // Uses the board's own naming, so the names tiles report match those Lay gives them.
  std::string FindName(int i, int j) override { return BoardModel::FindName(i, j); }

  std::vector<Ref<Tile>> selected;
  std::vector<Effect> effects;
  std::vector<std::string> removedNames;
  std::vector<Landing> landings;
  // One list across all methods, which shows the order between different kinds of calls.
  std::vector<std::string> calls;
};

class TileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // Seeded after the reset, so that the random curves and times are the same in every run.
    Random::Seed(7);
    SceneObject* screen = scene.Create("screen");
    host = screen->AddComponent<FakeTileHost>();
    board = scene.Create("mapSprite", screen);
  }

  // Lays a tile of picture type in cell (i, j) as the game screen does.
  Tile* Lay(int type, int i, int j) {
    SceneObject* o = tileTemplate.Instantiate(board);
    Tile* tile = o->GetComponent<Tile>();
    tile->setPer(type, i, j, GameConfig::tileWidth, GameConfig::tileHeigh);
    tile->Game = host;
    tile->SetFlashPostion(GameConfig::mapX + i * tile->tWidth,
                          GameConfig::mapY + j * tile->tHeight);
    o->SetName(BoardModel::FindName(i, j));
    return tile;
  }
  static Vec2 At(const Tile* tile) {
    const Vec3 p = tile->gameObject().position();
    return {p.x, p.y};
  }

  Scene scene;
  HeadlessRunner runner{scene, 0.01};
  Template tileTemplate = TestTileTemplate();
  FakeTileHost* host = nullptr;
  SceneObject* board = nullptr;
};

TEST_F(TileTest, SetPerShowsThePictureOfItsType) {
  struct Case {
    int type;
    std::string picture;
  };
  for (Case c : {Case{0, "pic0"}, Case{7, "pic7"}, Case{22, "pic22"}}) {
    Tile* tile = Lay(c.type, 2, 3);
    // The stored type is one above the index given to setPer: 7 is kept as 8 and shows pic7.
    EXPECT_EQ(tile->Type, c.type + 1);
    ASSERT_TRUE(tile->bg) << c.type;
    EXPECT_EQ(tile->bg->name(), c.picture);
    EXPECT_EQ(tile->bg->parent(), &tile->gameObject());
    EXPECT_EQ(tile->xIndex, 2);
    EXPECT_EQ(tile->yIndex, 3);
    EXPECT_EQ(tile->tWidth, 56);
  }
}

TEST_F(TileTest, SetTypeAgainReplacesThePicture) {
  Tile* tile = Lay(0, 1, 1);
  Ref<SceneObject> first = tile->bg;
  // SetType takes the stored type, counted from 1, so 5 shows pic4.
  tile->SetType(5);
  // The old picture goes only when a frame runs, so its reference is checked after this.
  runner.Frame();
  EXPECT_TRUE(first.empty());
  ASSERT_TRUE(tile->bg);
  EXPECT_EQ(tile->bg->name(), "pic4");
}

TEST_F(TileTest, SelectingTwicePulsesOnce) {
  Tile* tile = Lay(3, 1, 1);
  SceneObject& o = tile->gameObject();
  tile->Selected(true);
  EXPECT_TRUE(tile->SelectedLook->activeSelf());
  runner.RunFor(0.3);  // growing back from 1.05 towards 1
  const float during = o.localScale().x;
  ASSERT_GT(during, 1.0f);
  ASSERT_LT(during, 1.05f);
  tile->Selected(true);
  runner.Frame();
  // The scale is shrinking at this point. A pulse that ran on is slightly smaller one frame later,
  // by less than 0.01; one begun again would break one of these two bounds.
  EXPECT_LT(o.localScale().x, during) << "the second mark restarted the pulse";
  EXPECT_GT(o.localScale().x, during - 0.01f) << "the second mark restarted the pulse";
  tile->Selected(false);
  // No frame has run since the call, so unselecting must set the scale back at once.
  EXPECT_EQ(o.localScale().x, 1.0f);
  EXPECT_FALSE(tile->SelectedLook->activeSelf());
  runner.RunFor(1);
  EXPECT_EQ(o.localScale().x, 1.0f) << "the pulse goes on after unselecting";
}

TEST_F(TileTest, TouchSelectsUntilRemoved) {
  Tile* tile = Lay(3, 4, 4);
  Ref<Tile> ref(tile);
  runner.Tap(At(tile));
  ASSERT_EQ(host->selected.size(), 1u);
  EXPECT_TRUE(host->selected[0].Is(tile));
  // A wait of 1 s keeps the tile on screen through both taps below.
  tile->Bomb(1);
  EXPECT_FALSE(tile->gameObject().collider()->enabled);
  runner.Tap(At(tile));
  runner.Tap(At(tile));
  EXPECT_EQ(host->selected.size(), 1u);
  EXPECT_TRUE(ref) << "a tile waiting to vanish is still shown";
  tile->OnTouchDown(At(tile));  // even a touch that reaches it
  EXPECT_EQ(host->selected.size(), 1u);
}

// Runs the same test once for each wait listed in the instantiation below.
class TileBombTest : public TileTest, public ::testing::WithParamInterface<float> {};

// Linked tiles wait 0.2 s; hammered and bombed ones 0, which is the next frame.
TEST_P(TileBombTest, VanishesAfterItsWaitWithTheEffectWhereItStood) {
  const float wait = GetParam();
  Tile* tile = Lay(9, 5, 2);
  Ref<SceneObject> object(&tile->gameObject());
  const Vec2 where = At(tile);
  tile->Bomb(wait);
  const double bombed = Clock::Now();
  // The limit of 2 s stops the loop if the tile never vanishes, and the size check below then
  // fails.
  while (host->effects.empty() && Clock::Now() < 2) {
    EXPECT_TRUE(host->calls.empty());
    runner.Frame();
  }
  EXPECT_GE(Clock::Now() - bombed, wait - 1e-6);
  // The wait can end between two frames, so the tile may go up to one step late.
  EXPECT_LE(Clock::Now() - bombed, wait + runner.step() + 1e-6);
  ASSERT_EQ(host->effects.size(), 1u);
  EXPECT_FLOAT_EQ(host->effects[0].x, where.x);
  EXPECT_FLOAT_EQ(host->effects[0].y, where.y);
  // The effect gets the stored type, 9 + 1 = 10.
  EXPECT_EQ(host->effects[0].Type, 10);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"showExpAtPos", "RemoveTile"}));
  // The first index follows the Y and the second the X, so cell (5, 2) is gamessY5X2.
  EXPECT_EQ(host->removedNames, std::vector<std::string>{"gamessY5X2"});
  EXPECT_TRUE(object.empty()) << "the tile object outlives its frame";
}

INSTANTIATE_TEST_SUITE_P(Waits, TileBombTest, ::testing::Values(0.0f, 0.2f));

TEST_F(TileTest, BombWithTheScreenGoneStillDisposes) {
  Tile* tile = Lay(1, 1, 1);
  Ref<SceneObject> object(&tile->gameObject());
  // Without a host there is nobody to tell, but the tile must still destroy its own object.
  tile->Game = nullptr;
  tile->Bomb(0);
  runner.Frames(2);
  EXPECT_TRUE(object.empty());
}

// Two tiles change places as a shuffle moves them, for many curves and spins.
TEST_F(TileTest, ShuffledTilesLandExactlyOnTheOtherCell) {
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    Random::Seed(seed);
    host->landings.clear();
    Tile* a = Lay(2, 1, 1);
    Tile* b = Lay(5, 6, 9);
    const Vec2 pa = At(a), pb = At(b);
    a->gameObject().SetLocalScale({0.9f, 0.9f, 0.9f});  // caught mid-pulse
    a->SufferTo(pb.x, pb.y, 6, 9);
    b->SufferTo(pa.x, pa.y, 1, 1);
    bool turned = false;
    // At most 200 frames, or 2 s, for both flights.
    for (int frame = 0; frame < 200 && host->landings.size() < 2; ++frame) {
      runner.Frame();
      // The turn has to be caught in flight, since both tiles end at rotation 0.
      if (a->gameObject().rotation() != 0) turned = true;
    }
    ASSERT_EQ(host->landings.size(), 2u) << "seed " << seed;
    EXPECT_TRUE(turned) << "seed " << seed;
    struct Want {
      Tile* tile;
      Vec2 at;
      std::string name;
      int i, j;
    };
    for (const Want& w : {Want{a, pb, "gamessY6X9", 6, 9}, Want{b, pa, "gamessY1X1", 1, 1}}) {
      SceneObject& o = w.tile->gameObject();
      EXPECT_NEAR(o.position().x, w.at.x, 1e-5) << "seed " << seed;
      EXPECT_NEAR(o.position().y, w.at.y, 1e-5) << "seed " << seed;
      EXPECT_EQ(o.rotation(), 0.0f) << "seed " << seed;
      EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1})) << "seed " << seed;
      EXPECT_EQ(o.name(), w.name);
      EXPECT_EQ(w.tile->xIndex, w.i);
      EXPECT_EQ(w.tile->yIndex, w.j);
      // The flights last a random time, so either tile may land first; each record is found by its
      // tile and not by its place in the list.
      const auto landed = std::find_if(host->landings.begin(), host->landings.end(),
                                       [&](const auto& l) { return l.tile.Is(w.tile); });
      ASSERT_NE(landed, host->landings.end());
      EXPECT_EQ(landed->name, w.name);
    }
    // Clears the cells for the next seed, which lays new tiles in the same places under the same
    // names.
    a->gameObject().Destroy();
    b->gameObject().Destroy();
    runner.Frame();
  }
}

TEST_F(TileTest, FlightStartsWhereTheTileStandsAndTakesItsTime) {
  struct Case {
    Vec2 from, to;
    float time;
    float T;  // the flight time before the random extra of up to a third
  };
  // The same time of 1 goes with 0.4 for a distance of 1 and with 0.6 for 2.4, so the expected
  // flight time follows the distance and not the time passed in.
  for (Case c : {Case{{0, 0}, {2.4f, 0}, 0.6f, 0.6f}, Case{{0, 0}, {1, 0}, 1, 0.4f},
                 Case{{0, 0}, {0, 2.4f}, 1, 0.6f}, Case{{-1, 2}, {1, -2}, 2, 0.8f}}) {
    Tile* tile = Lay(0, 1, 1);
    tile->gameObject().SetPosition({c.from.x, c.from.y, 0});
    tile->MoveCandy(c.from.x, c.from.y, c.to.x, c.to.y, c.time, 2, 2);
    ASSERT_TRUE(tile->moving2);
    // With T = 0.6 the flight may last from 0.6 to 0.8 s.
    EXPECT_GE(tile->moving2->timeValue, c.T - 1e-6) << c.time;
    EXPECT_LE(tile->moving2->timeValue, c.T * 4 / 3 + 1e-6) << c.time;
    runner.Frame();  // the first step carries "Percent" 0
    EXPECT_NEAR(At(tile).x, c.from.x, 1e-5);
    EXPECT_NEAR(At(tile).y, c.from.y, 1e-5);
    tile->gameObject().Destroy();
    runner.Frame();
  }
}

}  // namespace
