#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/LayoutBoxes.h"
#include "common/PhoneShapes.h"
#include "common/ScreenFixture.h"
#include "common/SettingOn.h"
#include "content/anim/ToastView.h"
#include "display/GameScoreScript.h"
#include "display/ScreenAdaptation.h"
#include "engine/render/Overlay.h"
#include "windows/PauseWin.h"

namespace {

struct ToastShape : Shape {
  bool keep;  // keep_proportions on: a tall screen shows a band above and below the design
};

// Design pixels the toast keeps from every touch area.
constexpr float kClear = 2;

// Every toast the game shows (the sign-in gift, the saved-data notices), the longest first, over
// the menu, the board in play and the pause window at the phone shapes the game fits: it covers
// no touch area, stays inside the screen and shows all its letters on one line.
class ToastLayout : public ScreenScene, public testing::WithParamInterface<ToastShape> {
 protected:
  const std::vector<std::string> kTexts = {
      "Today'is First Login,Got 3 Gems!!", "Saved data was damaged and reset",
      "Today'is First Login,Got 2 Gems!!", "Progress cannot be saved", "Saved data was repaired"};

  anim::ToastView* view() {
    engine::SceneObject* o = scene.Find("Toast");
    return o ? o->GetComponent<anim::ToastView>() : nullptr;
  }

  static void TouchAreas(const engine::SceneObject& o, std::vector<LayoutBox>& out) {
    if (!o.activeSelf() || o.destroyPending() || o.name() == "Toast") return;
    if (o.collider() && o.collider()->enabled) out.push_back(ColliderBox(o));
    for (size_t i = 0; i < o.childCount(); ++i) TouchAreas(*o.child(i), out);
  }

  // What the toast must leave in view beside the touch areas: the menu's title artwork, and the
  // game screen's top bar (counters, their symbols, the timer bar) where the screen has room for
  // the toast elsewhere: in the bands a tall screen shows with keep_proportions on. (The design
  // area itself has no place clear of both the touch areas and the top bar.)
  std::vector<LayoutBox> Artwork() const {
    std::vector<LayoutBox> out;
    if (MenuPage* m = menu(); m && m->Icon_Anim) out.push_back(DrawnBox(*m->Icon_Anim));
    if (MainPage* g = game(); g && GetParam().keep) {
      for (const char* name : {"ScoreIcon", "HighScoreIcon", "GemIcon"})
        if (engine::SceneObject* o = page()->Find(name)) out.push_back(DrawnBox(*o));
      for (GameScoreScript* c : {g->Score_num.get(), g->HighScore_num.get(), g->Gem_num.get()})
        if (c) out.push_back(DrawnBox(c->gameObject()));
      if (g->gameTimer) out.push_back(DrawnBox(g->gameTimer->gameObject()));
    }
    for (LayoutBox& b : out) EXPECT_FALSE(b.empty()) << b.name;
    return out;
  }

  void ExpectClear(const std::string& where) {
    for (const std::string& text : kTexts) {
      SCOPED_TRACE(where + ": " + text);
      engine::Overlay::SetToast(text, 3.5);
      RunFor(0.3);
      anim::ToastView* v = view();
      ASSERT_NE(v, nullptr);
      ASSERT_EQ(v->shown(), text);
      engine::SceneObject& body = *v->body;
      ASSERT_TRUE(body.activeInHierarchy());
      LayoutBox toast = DrawnBox(body);
      toast.name = "toast";
      ExpectInside({toast}, ScreenBox(scene.camera()), 2);
      std::vector<LayoutBox> areas;
      for (size_t i = 0; i < scene.rootCount(); ++i) TouchAreas(*scene.root(i), areas);
      EXPECT_FALSE(areas.empty());
      for (const LayoutBox& a : areas)
        EXPECT_TRUE(Apart(toast, a, kClear)) << toast << " meets " << a;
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
  ExpectClear("game screen");
  Tap(game()->PauseObj);
  RunFor(1.5);
  ExpectClear("pause");
}

// The phone shapes and the two the game is also played at, a small old phone and a landscape
// window; and a tall phone with the design area kept in proportion.
std::vector<ToastShape> ToastShapes() {
  std::vector<ToastShape> out;
  for (const Shape& s : kPhoneShapes) out.push_back({s, false});
  for (int ads : {0, 1}) {
    out.push_back({{320, 480, ads}, false});
    out.push_back({{1280, 720, ads}, false});
    out.push_back({{1080, 2340, ads}, true});
  }
  return out;
}

std::string ToastShapeName(const testing::TestParamInfo<ToastShape>& info) {
  return ShapeName({info.param, info.index}) + (info.param.keep ? "_kept" : "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ToastLayout, testing::ValuesIn(ToastShapes()), ToastShapeName);

}  // namespace
