#include <algorithm>
#include <string>
#include <vector>

#include "common/ScreenFixture.h"
#include "pages/HelpPage.h"
#include "pages/HighPage.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"

namespace {

// Design pixels every two touch areas keep between them.
constexpr float kClear = 4;

struct Box {
  std::string name;
  float left, bottom, right, top;  // design pixels of world space, y up
};

struct Shape {
  int width, height;
  int InAdShow;
};

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_ads" +
         std::to_string(info.param.InAdShow);
}

// Every page and dialog with buttons, on the phone shapes the game fits (as tall as the design,
// a 3:4 tablet, a tall phone), with and without the feedback buttons: no two touch areas meet,
// none meets a tile, and every one lies inside the screen.
class Layout : public ScreenScene, public testing::WithParamInterface<Shape> {
 protected:
  // The active colliders under o, tiles apart.
  static void Collect(engine::SceneObject* o, std::vector<Box>& buttons, std::vector<Box>& tiles) {
    if (!o->activeSelf() || o->destroyPending()) return;
    if (const engine::BoxCollider2D* c = o->collider(); c && c->enabled) {
      const engine::Vec3 scale = o->lossyScale();
      const engine::Vec2 at = o->TransformPoint(c->offset);
      const float hw = std::abs(c->size.x * scale.x) / 2, hh = std::abs(c->size.y * scale.y) / 2;
      Box b{o->name(), (at.x - hw) * 100, (at.y - hh) * 100, (at.x + hw) * 100, (at.y + hh) * 100};
      (o->name().rfind("gamess", 0) == 0 ? tiles : buttons).push_back(b);
    }
    for (size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), buttons, tiles);
  }

  void ExpectClear(const std::string& where, engine::SceneObject* root) {
    SCOPED_TRACE(where);
    ASSERT_NE(root, nullptr);
    std::vector<Box> buttons, tiles;
    Collect(root, buttons, tiles);
    EXPECT_GE(buttons.size(), 2u);
    const engine::Camera& cam = scene.camera();
    const float halfH = cam.orthographicSize * 100, halfW = halfH * cam.aspect;
    const float cx = cam.position.x * 100, cy = cam.position.y * 100;
    auto apart = [](const Box& a, const Box& b, float gap) {
      return a.right + gap <= b.left || b.right + gap <= a.left || a.top + gap <= b.bottom ||
             b.top + gap <= a.bottom;
    };
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Box& a = buttons[i];
      EXPECT_TRUE(a.left >= cx - halfW && a.right <= cx + halfW && a.bottom >= cy - halfH &&
                  a.top <= cy + halfH)
          << a.name << " runs off the screen";
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_TRUE(apart(a, buttons[j], kClear)) << a.name << " meets " << buttons[j].name;
      for (const Box& t : tiles) EXPECT_TRUE(apart(a, t, kClear)) << a.name << " meets " << t.name;
    }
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
  Tap(menu()->HighButton);
  ASSERT_TRUE(RunUntil([&] { return Shown<HighPage>(); }));
  ExpectClear("high-score page", page());
  Tap(page()->GetComponent<HighPage>()->Back);
  ASSERT_TRUE(BackOnMenu());

  EnterAndPlay();
  ExpectClear("game screen", page());
  Tap(game()->PauseObj);
  ExpectClear("pause", Window(game()->PauseWinObj));
  Tap(OpenWindow<PauseWin>()->Resume);
  ASSERT_TRUE(RunUntil([&] { return !game()->PauseWinObj && !game()->isPause; }));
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

INSTANTIATE_TEST_SUITE_P(Shapes, Layout,
                         testing::Values(Shape{480, 800, 0}, Shape{480, 800, 1},
                                         Shape{768, 1024, 0}, Shape{768, 1024, 1},
                                         Shape{1080, 2340, 0}, Shape{1080, 2340, 1}),
                         ShapeName);

}  // namespace
