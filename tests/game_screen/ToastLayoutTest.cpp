#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "board/Tile.h"
#include "common/LayoutBoxes.h"
#include "common/PhoneShapes.h"
#include "common/ScreenFixture.h"
#include "common/SettingOn.h"
#include "content/anim/ToastView.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "windows/PauseWin.h"

namespace {

struct ToastShape : Shape {
  bool keep;  // keep_proportions on: the design area shows whole, with bands beside it
};

// Design pixels the toast keeps from every touch area.
constexpr float kClear = 2;

// Every toast the game shows (the sign-in gift, the saved-data notices), the longest first, over
// the menu, the board in play and the pause window at the phone shapes the game fits: it covers
// no touch area but the lower half of the board's last row, neither the title nor the top bar,
// stays inside the screen and shows all its letters on one line.
class ToastLayout : public ScreenScene, public testing::WithParamInterface<ToastShape> {
 protected:
  const std::vector<std::string> kTexts = {
      "Today'is First Login,Got 3 Gems!!", "Saved data was damaged and reset",
      "Today'is First Login,Got 2 Gems!!", "Progress cannot be saved", "Saved data was repaired"};

  anim::ToastView* view() {
    engine::SceneObject* o = scene.Find("Toast");
    return o ? o->GetComponent<anim::ToastView>() : nullptr;
  }

  // The touch areas but the board's tiles, and the tiles in view apart.
  static void TouchAreas(const engine::SceneObject& o, std::vector<LayoutBox>& out,
                         std::vector<LayoutBox>& tiles) {
    if (!o.activeSelf() || o.destroyPending() || o.name() == "Toast") return;
    if (o.collider() && o.collider()->enabled) {
      // A hidden tile (the board under the pause window) is not in view.
      if (!o.GetComponent<Tile>())
        out.push_back(ColliderBox(o));
      else if (!DrawnBox(o).empty())
        tiles.push_back(ColliderBox(o));
    }
    for (size_t i = 0; i < o.childCount(); ++i) TouchAreas(*o.child(i), out, tiles);
  }

  // What the toast must leave in view beside the touch areas: the menu's title artwork, and the
  // game screen's top bar (counters, their symbols, the timer bar).
  std::vector<LayoutBox> Artwork() const {
    std::vector<LayoutBox> out;
    if (MenuPage* m = menu(); m && m->Icon_Anim) out.push_back(DrawnBox(*m->Icon_Anim));
    if (MainPage* g = game()) {
      for (const char* name : {"ScoreIcon", "HighScoreIcon", "GemIcon"})
        if (engine::SceneObject* o = page()->Find(name)) out.push_back(DrawnBox(*o));
      for (GameScoreScript* c : {g->Score_num.get(), g->HighScore_num.get(), g->Gem_num.get()})
        if (c) out.push_back(DrawnBox(c->gameObject()));
      if (g->gameTimer) out.push_back(DrawnBox(g->gameTimer->gameObject()));
    }
    for (LayoutBox& b : out) EXPECT_FALSE(b.empty()) << b.name;
    return out;
  }

  // With PAIRLINK_TOAST_SHOTS set to a folder, the frame is written there as
  // WHERE_WxH_adsN[_kept].png.
  void Shoot(const std::string& where) {
    const char* folder = std::getenv("PAIRLINK_TOAST_SHOTS");
    if (!folder) return;
    const ToastShape& s = GetParam();
    engine::Renderer renderer(s.width, s.height);
    ASSERT_TRUE(renderer.ok());
    renderer.Draw(scene);
    EXPECT_TRUE(renderer.SaveScreenshot(std::string(folder) + "/" + where + "_" +
                                        std::to_string(s.width) + "x" + std::to_string(s.height) +
                                        "_ads" + std::to_string(s.InAdShow) +
                                        (s.keep ? "_kept" : "") + ".png"));
  }

  void ExpectClear(const std::string& where) {
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(where + ": " + text);
      engine::Overlay::SetToast(text, 3.5);
      RunFor(0.3);
      anim::ToastView* v = view();
      ASSERT_NE(v, nullptr);
      ASSERT_EQ(v->shown(), text);
      if (text == kTexts.front()) Shoot(where);
      engine::SceneObject& body = *v->body;
      ASSERT_TRUE(body.activeInHierarchy());
      LayoutBox toast = DrawnBox(body);
      toast.name = "toast";
      ExpectInside({toast}, ScreenBox(scene.camera()), 2);
      std::vector<LayoutBox> areas, tiles;
      for (size_t i = 0; i < scene.rootCount(); ++i) TouchAreas(*scene.root(i), areas, tiles);
      EXPECT_FALSE(areas.empty());
      for (const LayoutBox& a : areas)
        EXPECT_TRUE(Apart(toast, a, kClear)) << toast << " meets " << a;
      // Over the board it covers no more than the lower half of the last row's tiles.
      float lowest = 1e9f;
      for (const LayoutBox& t : tiles) lowest = std::min(lowest, t.bottom);
      for (const LayoutBox& t : tiles) {
        const bool lastRow = t.bottom < lowest + 1;
        if (!lastRow || toast.top > (t.bottom + t.top) / 2) {
          EXPECT_TRUE(Apart(toast, t, lastRow ? 0 : kClear)) << toast << " covers " << t;
        }
      }
      for (const LayoutBox& a : Artwork())
        EXPECT_TRUE(Apart(toast, a, kClear)) << toast << " covers " << a;

      // One line: every letter on the same row, each right of the one before, none left out.
      engine::SceneObject& letters = *body.Find("Text");
      size_t shown = 0;
      float x = -1e9f;
      for (size_t i = 0; i < letters.childCount(); ++i) {
        const engine::SceneObject& l = *letters.child(i);
        if (l.destroyPending()) continue;
        ++shown;
        EXPECT_NEAR(l.position().y, letters.position().y, 1e-4);
        EXPECT_GT(l.position().x, x);
        x = l.position().x;
      }
      EXPECT_EQ(shown, text.size() - std::count(text.begin(), text.end(), ' '));
    }
  }
};

TEST_P(ToastLayout, EveryToastCoversNoTouchAreaAndStaysOnScreenOnOneLine) {
  const ToastShape shape = GetParam();
  std::optional<SettingOn> keep;
  if (shape.keep) keep.emplace(ScreenAdaptation::kKeepProportions);
  engine::PrefStore::Current().SetInt("InAdShow", shape.InAdShow);
  Start(shape.width, shape.height);
  ASSERT_EQ(GameData::InAdShow, shape.InAdShow);
  GameData::earn_gem = 1;
  ExpectClear("menu");
  EnterAndPlay();
  ExpectClear("game");
  Tap(game()->PauseObj);
  RunFor(1.5);
  ExpectClear("pause");
}

// The phone shapes and the two the game is also played at, a small old phone and a landscape
// window; and those with the design area kept in proportion.
std::vector<ToastShape> ToastShapes() {
  std::vector<ToastShape> out;
  for (const Shape& s : kPhoneShapes) out.push_back({s, false});
  for (int ads : {0, 1}) {
    out.push_back({{320, 480, ads}, false});
    out.push_back({{1280, 720, ads}, false});
  }
  for (const Shape& s : std::vector<Shape>{
           {768, 1024, 0}, {1080, 2340, 0}, {1080, 2340, 1}, {320, 480, 1}, {1280, 720, 0}})
    out.push_back({s, true});
  return out;
}

std::string ToastShapeName(const testing::TestParamInfo<ToastShape>& info) {
  return ShapeName({info.param, info.index}) + (info.param.keep ? "_kept" : "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ToastLayout, testing::ValuesIn(ToastShapes()), ToastShapeName);

}  // namespace
