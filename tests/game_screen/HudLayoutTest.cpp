#include <climits>
#include <string>
#include <vector>

#include "common/LayoutBoxes.h"
#include "common/ScreenFixture.h"
#include "display/GameScoreScript.h"
#include "display/Num.h"

namespace {

// Design pixels between any two pieces of the top bar and the tiles, and from the screen's edge.
constexpr float kGap = 3, kEdge = 2;

struct Screen {
  int width, height;
};

std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The game screen's top bar and countdown bar at the phone shapes the game fits, with the widest
// score, best and gem count the game holds, and the shop button up.
class HudLayout : public ScreenScene, public testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    ScreenScene::SetUp();
    Start(GetParam().width, GetParam().height);
    GameData::earn_gem = 1;
    EnterAndPlay();
    FreezeCountdown();
    game()->Score_num->ReInit(INT_MAX);
    game()->HighScore_num->ReInit(INT_MAX);
    game()->Gem_num->ReInit(INT_MAX);
    RunFor(0.5);
  }

  static int ShownDigits(GameScoreScript* counter) {
    int n = 0;
    for (const auto& d : counter->NumList) n += d && d->visible;
    return n;
  }

  // Where the heart goes through one beat with the bar settled at the given time left.
  LayoutBox HeartOverABeat(float timeLeft) {
    GameTimer* t = game()->gameTimer.get();
    t->_timer = timeLeft;
    RunFor(2);  // the bar closes a tenth of the gap a frame
    LayoutBox beat{"Heart"};
    for (int k = 0; k < 100; ++k) {
      runner.Frame();
      beat.Add(DrawnBox(*t->Heart));
    }
    return beat;
  }

  std::vector<LayoutBox> TopRow() {
    MainPage* g = game();
    std::vector<LayoutBox> row;
    row.push_back(DrawnBox(g->PauseObj->gameObject()));
    for (const char* icon : {"ScoreIcon", "HighScoreIcon", "GemIcon"})
      row.push_back(DrawnBox(*page()->Find(icon)));
    for (GameScoreScript* c : {g->Score_num.get(), g->HighScore_num.get(), g->Gem_num.get()})
      row.push_back(DrawnBox(c->gameObject()));
    row.push_back(DrawnBox(g->ShopButtom->gameObject()));
    return row;
  }

  std::vector<LayoutBox> Tiles() {
    std::vector<LayoutBox> tiles;
    auto walk = [&](auto& self, const engine::SceneObject& o) -> void {
      if (o.name().rfind("gamess", 0) == 0) {
        if (LayoutBox b = DrawnBox(o); !b.empty()) tiles.push_back(b);
        return;
      }
      for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    };
    walk(walk, *page());
    return tiles;
  }
};

TEST_P(HudLayout, TheWidestCountersButtonsBarAndHeartKeepApartAndOnScreen) {
  ASSERT_TRUE(game()->ShopButtom->gameObject().activeSelf());
  // 2147483647: every digit shows.
  EXPECT_EQ(ShownDigits(game()->Score_num.get()), 10);
  EXPECT_EQ(ShownDigits(game()->HighScore_num.get()), 10);
  EXPECT_EQ(ShownDigits(game()->Gem_num.get()), 10);

  GameTimer* t = game()->gameTimer.get();
  const LayoutBox bar = DrawnBox(t->gameObject(), false);
  const LayoutBox screen = ScreenBox(scene.camera());
  for (float timeLeft : {t->allTime, 0.0f}) {
    SCOPED_TRACE("time left " + std::to_string(timeLeft));
    std::vector<LayoutBox> pieces = TopRow();
    pieces.push_back(bar);
    pieces.push_back(HeartOverABeat(timeLeft));
    ExpectInside(pieces, screen, kEdge);
    // The heart rides on the bar.
    ExpectApart(pieces, kGap, {{"TimerBar", "Heart"}});
    const std::vector<LayoutBox> tiles = Tiles();
    ASSERT_FALSE(tiles.empty());
    for (const LayoutBox& p : pieces)
      for (const LayoutBox& tile : tiles)
        EXPECT_TRUE(Apart(p, tile, kGap)) << p << " meets " << tile;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayout,
                         testing::Values(Screen{480, 800}, Screen{768, 1024}, Screen{1080, 2340}),
                         ScreenName);

}  // namespace
