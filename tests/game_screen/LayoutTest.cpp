#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "common/LayoutBoxes.h"
#include "common/PhoneShapes.h"
#include "common/ScreenFixture.h"
#include "data/GameData.h"
#include "display/GameScoreScript.h"
#include "display/Num.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"

namespace {

// Design pixels every two touch areas keep between them.
constexpr float kClear = 4;

// Every page and dialog with buttons, on the phone shapes the game fits (as tall as the design,
// a 3:4 tablet, a tall phone), with and without the feedback buttons: no two touch areas meet,
// none meets a tile, and every one lies inside the screen.
class Layout : public ScreenScene, public testing::WithParamInterface<Shape> {
 protected:
  // The active colliders under o, tiles apart.
  static void Collect(engine::SceneObject* o, std::vector<LayoutBox>& buttons,
                      std::vector<LayoutBox>& tiles) {
    if (!o->activeSelf() || o->destroyPending()) return;
    if (const engine::BoxCollider2D* c = o->collider(); c && c->enabled)
      (o->name().rfind("gamess", 0) == 0 ? tiles : buttons).push_back(ColliderBox(*o));
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), buttons, tiles);
  }

  void ExpectClear(const std::string& where, engine::SceneObject* root) {
    SCOPED_TRACE(where);
    ASSERT_NE(root, nullptr);
    std::vector<LayoutBox> buttons, tiles;
    Collect(root, buttons, tiles);
    EXPECT_GE(buttons.size(), 2u);
    ExpectInside(buttons, ScreenBox(scene.camera()));
    ExpectApart(buttons, kClear);
    for (const LayoutBox& a : buttons)
      for (const LayoutBox& t : tiles) EXPECT_TRUE(Apart(a, t, kClear)) << a << " meets " << t;
  }

  // The page is on screen once its slide has ended and it has initialised.
  template <class Page>
  bool Shown() const {
    Page* p = page() ? page()->GetComponent<Page>() : nullptr;
    return p && p->init;
  }

  engine::SceneObject* Window(const engine::Ref<engine::SceneObject>& o) {
    RunFor(1.5);  // fully in
    return o.get();
  }
};

TEST_P(Layout, NoTwoTouchAreasMeetAndNoneLeavesTheScreen) {
  const Shape shape = GetParam();
  Start(shape.width, shape.height);
  GameData::InAdShow = shape.InAdShow;
  GameData::earn_gem = 1;
  ExpectClear("menu", page());

  Tap(menu()->HelpButton);
  ASSERT_TRUE(RunUntil([&] { return Shown<HelpPage>(); }));
  ExpectClear("help page", page());
  Tap(page()->GetComponent<HelpPage>()->Back);
  ASSERT_TRUE(BackOnMenu());
  // The widest best score the game holds, every digit on the board.
  GameData::saveHighSore(GameData::scoreMode_Index, INT_MAX, false);
  Tap(menu()->HighButton);
  ASSERT_TRUE(RunUntil([&] { return Shown<HighPage>(); }));
  ExpectClear("high-score page", page());
  {
    GameScoreScript* best = page()->GetComponent<HighPage>()->HighScoreTxt.get();
    int shown = 0;
    for (const auto& d : best->NumList) shown += d && d->visible;
    EXPECT_EQ(shown, 10);
    ExpectInside({DrawnBox(best->gameObject())}, DrawnBox(*page()->Find("Board"), false), 3);
  }
  Tap(page()->GetComponent<HighPage>()->Back);
  ASSERT_TRUE(BackOnMenu());

  EnterAndPlay();
  ExpectClear("game screen", page());
  Tap(game()->PauseObj);
  ExpectClear("pause", Window(game()->PauseWinObj));
  Tap(OpenWindow<PauseWin>()->Resume);
  ASSERT_TRUE(RunUntil([&] { return !game()->PauseWinObj && !game()->play.isPause; }));
  Tap(game()->ShopButtom);
  ExpectClear("shop", Window(game()->ShopObj));
  Tap(OpenWindow<Shop>()->Close);
  ASSERT_TRUE(RunUntil([&] { return !game()->ShopObj; }));

  PlayBoard(1, {"a.a"}, 100);
  TapCell(1, 1);
  TapCell(3, 1);
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game()->LevelComplete_Obj); }));
  ExpectClear("level complete", Window(game()->LevelComplete_Obj));
  Tap(OpenWindow<LevelCompleteWin>()->NextLevel);
  WaitForPlay();
  game()->ShowGameOverHandle();
  ExpectClear("game over", Window(game()->GameOverWin_Obj));
}

INSTANTIATE_TEST_SUITE_P(Shapes, Layout, testing::ValuesIn(kPhoneShapes), ShapeName);

// The dialogs that list numbers, with the widest their counters can be given, on the three phone
// shapes: each number and label lies inside the well they share and keeps clear of the others, a
// list's numbers end on one right edge, the wide buttons of a dialog share one width and Menu
// shows the home symbol.
class DialogLayout : public ScreenScene, public testing::WithParamInterface<Shape> {
 protected:
  static constexpr float kGap = 3;

  void SetUp() override {
    ScreenScene::SetUp();
    Start(GetParam().width, GetParam().height);
    GameData::earn_gem = 1;
    EnterAndPlay();
  }

  engine::SceneObject* In(const engine::Ref<engine::SceneObject>& o) {
    RunFor(1.5);  // fully in
    return o.get();
  }

  // The pieces of a list inside its well, apart, and the well on its panel and on the screen.
  void ExpectInWell(engine::SceneObject* root, const std::vector<LayoutBox>& pieces) {
    const LayoutBox well = DrawnBox(*root->Find("ScoreWell"));
    ExpectInside(pieces, well, kGap);
    ExpectApart(pieces, kGap);
    ExpectInside({well}, DrawnBox(*root->Find("Panel"), false));
    ExpectInside({well}, ScreenBox(scene.camera()));
  }

  // Each counter showing its value.
  static std::vector<LayoutBox> Numbers(
      const std::vector<std::pair<GameScoreScript*, int>>& counters) {
    std::vector<LayoutBox> boxes;
    for (const auto& [c, value] : counters) {
      c->setNumber(value);
      boxes.push_back(DrawnBox(c->gameObject()));
      int shown = 0;
      for (const auto& d : c->NumList) shown += d && d->visible;
      EXPECT_EQ(shown, static_cast<int>(std::to_string(value).size()))
          << "every digit of " << value;
    }
    return boxes;
  }

  static void ExpectOneWidth(engine::SceneObject* root) {
    std::vector<GameButton*> buttons;
    root->GetComponentsInChildren(buttons);
    std::vector<LayoutBox> wide;
    for (GameButton* b : buttons)
      if (LayoutBox c = ColliderBox(b->gameObject()); c.width() > 1.5f * (c.top - c.bottom))
        wide.push_back(c);
    ASSERT_GE(wide.size(), 2u);
    for (const LayoutBox& b : wide) EXPECT_NEAR(b.width(), wide[0].width(), 0.5f) << b;
  }

  static void ExpectHome(const engine::Ref<GameButton>& button) {
    const engine::SceneObject* icon = button->gameObject().Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->renderer()->sprite.texture->name, "Icon_home");
  }
};

TEST_P(DialogLayout, TheWidestNumbersStayInTheirWellsInOneColumnAndButtonsShareAWidth) {
  {
    SCOPED_TRACE("level complete");
    PlayBoard(1, {"a.a"}, 100);
    TapCell(1, 1);
    TapCell(3, 1);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(game()->LevelComplete_Obj); }));
    engine::SceneObject* root = In(game()->LevelComplete_Obj);
    LevelCompleteWin* w = OpenWindow<LevelCompleteWin>();
    // Numbers of unlike lengths show whether they end on one edge.
    // The bonus is at most 10 points for each of the bar's 150 units.
    std::vector<LayoutBox> pieces = Numbers({{w->TimeBounsNum.get(), 1500},
                                             {w->ScoreNum.get(), 99999},
                                             {w->HighScoreNum.get(), INT_MAX}});
    for (const LayoutBox& n : pieces) EXPECT_NEAR(n.right, pieces[0].right, 1) << n;
    for (const auto& label : {w->BounsTxt, w->ScoreTxt, w->HighScoreTxt})
      pieces.push_back(DrawnBox(*label));
    ExpectInWell(root, pieces);
    ExpectOneWidth(root);
    Tap(w->NextLevel);
    WaitForPlay();
  }
  {
    SCOPED_TRACE("pause");
    Tap(game()->PauseObj);
    engine::SceneObject* root = In(game()->PauseWinObj);
    ExpectOneWidth(root);
    ExpectHome(OpenWindow<PauseWin>()->Menu);
    Tap(OpenWindow<PauseWin>()->Resume);
    ASSERT_TRUE(RunUntil([&] { return !game()->PauseWinObj && !game()->play.isPause; }));
  }
  {
    SCOPED_TRACE("shop");
    Tap(game()->ShopButtom);
    ExpectOneWidth(In(game()->ShopObj));
    Tap(OpenWindow<Shop>()->Close);
    ASSERT_TRUE(RunUntil([&] { return !game()->ShopObj; }));
  }
  {
    SCOPED_TRACE("game over");
    game()->ShowGameOverHandle();
    engine::SceneObject* root = In(game()->GameOverWin_Obj);
    GameOverWin* w = OpenWindow<GameOverWin>();
    std::vector<LayoutBox> pieces =
        Numbers({{w->ScoreNum.get(), INT_MAX}, {w->HighScoreNum.get(), INT_MAX}});
    for (const auto& label : {w->ScoreTxt, w->HighScoreTxt}) pieces.push_back(DrawnBox(*label));
    for (const char* trophy : {"TrophyL", "TrophyR"})
      pieces.push_back(DrawnBox(*root->Find(trophy)));
    ExpectInWell(root, pieces);
    ExpectOneWidth(root);
    ExpectHome(w->Replay);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DialogLayout,
                         testing::Values(Shape{480, 800, 0}, Shape{768, 1024, 0},
                                         Shape{1080, 2340, 0}),
                         ShapeName);

}  // namespace
