#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "common/SettingOn.h"
#include "content/anim/KeepClear.h"
#include "content/anim/ToastView.h"
#include "content/templates/ToastTemplates.h"
#include "display/Motion.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/render/Overlay.h"

namespace {

using engine::Rect;
using engine::SceneObject;

constexpr float kUnit = 100;  // design pixels per world unit

// The toast alone on a 480 x 800 screen (the default camera), with touch areas where a case puts
// them, in frames of 10 ms.
class ToastViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    view = templates::MakeToast(scene)->GetComponent<anim::ToastView>();
    runner.Frame();
  }

  // A touch area of w x h design pixels centred at (x, y) design pixels from the screen's middle
  // (y up).
  SceneObject* Button(float x, float y, float w, float h) {
    SceneObject* o = scene.Create("Button");
    o->SetPosition({x / kUnit, y / kUnit, 0});
    o->AddCollider({w / kUnit, h / kUnit});
    return o;
  }

  void Show(const std::string& text) {
    engine::Overlay::SetToast(text, 3.5);
    runner.Frame();
  }

  static bool Meets(const Rect& a, SceneObject* b) {
    const engine::Vec2 at = b->TransformPoint({0, 0});
    const engine::Vec2 half = b->collider()->size * 0.5f;
    return a.x < at.x + half.x && at.x - half.x < a.x + a.w && a.y < at.y + half.y &&
           at.y - half.y < a.y + a.h;
  }

  // The letters drawn, in order.
  std::vector<const SceneObject*> Letters() const {
    std::vector<const SceneObject*> out;
    const SceneObject* text = view->body->Find("Text");
    for (size_t i = 0; i < text->childCount(); ++i)
      if (!text->child(i)->destroyPending()) out.push_back(text->child(i));
    return out;
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
  anim::ToastView* view = nullptr;
};

TEST_F(ToastViewTest, ShowsTheTextLetterForLetterOnOneLine) {
  const std::string text = "Today'is First Login,Got 3 Gems!!";
  Show(text);
  ASSERT_TRUE(view->body->activeInHierarchy());
  EXPECT_EQ(view->shown(), text);
  std::string drawn;
  for (char c : text)
    if (c != ' ') drawn += c;
  const std::vector<const SceneObject*> letters = Letters();
  ASSERT_EQ(letters.size(), drawn.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    SCOPED_TRACE(std::string(1, drawn[i]));
    EXPECT_EQ(letters[i]->renderer()->sprite.texture, view->letters[drawn[i] - '!'].texture);
    EXPECT_FLOAT_EQ(letters[i]->position().y, letters[0]->position().y);
    if (i > 0) {
      EXPECT_GT(letters[i]->position().x, letters[i - 1]->position().x);
    }
  }
  // Centred on the pill, which is centred on the box it covers.
  const float middle = (letters.front()->position().x + letters.back()->position().x) / 2;
  EXPECT_NEAR(middle, view->box().x + view->box().w / 2, 0.06f);
}

TEST_F(ToastViewTest, CharactersWithoutALetterAreLeftOutWithALogLine) {
  engine::Log::Take();
  Show("Caf\xC3\xA9 ok");
  EXPECT_EQ(Letters().size(), 5u);
  const std::vector<std::string> log = engine::Log::Take();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) {
                            return l.rfind("toast: no letters for 1 characters", 0) == 0;
                          }),
            1);
}

TEST_F(ToastViewTest, FadesInAndGoesWhenItsTimeIsUp) {
  Show("Saved");
  auto alpha = [&] { return view->body->Find("Left")->renderer()->color.a; };
  EXPECT_EQ(alpha(), 0);
  runner.Frame();
  EXPECT_GT(alpha(), 0);
  EXPECT_LT(alpha(), 1);
  runner.RunFor(anim::ToastView::kFadeIn);
  EXPECT_FLOAT_EQ(view->body->Find("Left")->renderer()->color.a, 1);
  runner.RunFor(3.5);
  EXPECT_FALSE(view->body->activeSelf());
  EXPECT_EQ(view->shown(), "");
  EXPECT_EQ(view->box().w, 0);
}

TEST_F(ToastViewTest, ALongTextShrinksToFitTheScreenWidth) {
  const std::string text(120, 'W');
  Show(text);
  const float viewW = 2 * scene.camera().orthographicSize * scene.camera().aspect;
  EXPECT_LE(view->box().w, viewW - 2 * anim::ToastView::kMargin / kUnit + 1e-4f);
  EXPECT_GT(view->box().w, viewW * 0.9f);
  EXPECT_LT(view->body->localScale().x, 0.5f);
}

// Where the toast goes round the touch areas of a screen.
TEST_F(ToastViewTest, GoesWhereItCoversNoTouchAreaNearestTheLowerPart) {
  const float preferred = (4 - 8 * anim::ToastView::kPreferredDown) * kUnit;  // -272
  struct Case {
    const char* what;
    std::vector<Rect> buttons;  // centre x, centre y, w, h in design pixels
    float nearY;                // where the toast's middle goes, within 2 design pixels
    float nearX = 0;
  };
  const Case cases[] = {
      {"nothing in the way", {}, preferred},
      // Blocked from -310 to -250: the nearest free place is just above (the toast is 36 high
      // and keeps 4 from touch areas).
      {"a wide button where it would go", {{0, -280, 480, 60}}, -250 + 4 + 18},
      {"rows of buttons with free bands between the top two and at the top",
       {{0, -300, 480, 200}, {0, 0, 480, 400}, {0, 300, 480, 100}},
       200 + 4 + 18},
      // Only the right half of the preferred row is free of the middle button: a short toast
      // slides right into it, as near the middle as it can.
      {"a narrow button in the middle", {{-100, -272, 280, 300}}, preferred, 40 + 4 + 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllState();
    engine::Scene local;
    engine::HeadlessRunner run(local, 0.01);
    anim::ToastView* v = templates::MakeToast(local)->GetComponent<anim::ToastView>();
    std::vector<SceneObject*> placed;
    for (const Rect& b : c.buttons) {
      SceneObject* o = local.Create("Button");
      o->SetPosition({b.x / kUnit, b.y / kUnit, 0});
      o->AddCollider({b.w / kUnit, b.h / kUnit});
      placed.push_back(o);
    }
    engine::Overlay::SetToast("Saved", 3.5);
    run.Frame();
    const Rect box = v->box();
    ASSERT_GT(box.w, 0);
    EXPECT_NEAR((box.y + box.h / 2) * kUnit, c.nearY, 2);
    if (c.nearX != 0) {
      EXPECT_NEAR(box.x * kUnit, c.nearX, 2);
    }
    for (SceneObject* o : placed) EXPECT_FALSE(Meets(box, o));
  }
}

// A touch area marked MayCoverBelow (a tile) blocks only above its lower part, and not at all
// while it draws nothing (the board hidden under a window).
TEST_F(ToastViewTest, MayRestOnTheLowerPartOfAMarkedTouchArea) {
  struct Case {
    const char* what;
    float share, alpha;
    float nearY;  // where the toast's middle goes, design pixels
  };
  // The area spans -310 to -250 where the toast would go (-272); the toast is 36 high and keeps
  // 4 from what blocks.
  const Case cases[] = {
      {"unmarked: above it", 0, 1, -250 + 4 + 18},
      {"its lower half free: on that half, nearer than above it", 0.5f, 1, -280 - 4 - 18},
      {"hidden: where it would go", 0.5f, 0, (4 - 8 * anim::ToastView::kPreferredDown) * kUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllState();
    engine::Scene local;
    engine::HeadlessRunner run(local, 0.01);
    anim::ToastView* v = templates::MakeToast(local)->GetComponent<anim::ToastView>();
    SceneObject* o = local.Create("Tile");
    o->SetPosition({0, -2.8f, 0});
    o->AddCollider({4.8f, 0.6f});
    o->AddRenderer().materialColor.a = c.alpha;
    if (c.share > 0) o->AddComponent<anim::MayCoverBelow>()->share = c.share;
    engine::Overlay::SetToast("Saved", 3.5);
    run.Frame();
    const Rect box = v->box();
    ASSERT_GT(box.w, 0);
    EXPECT_NEAR((box.y + box.h / 2) * kUnit, c.nearY, 2);
  }
}

TEST_F(ToastViewTest, KeepsItsPlaceWhileItStaysFree) {
  Show("Saved");
  const Rect first = view->box();
  Button(0, 300, 480, 60);  // elsewhere
  runner.Frame();
  EXPECT_FLOAT_EQ(view->box().y, first.y);
  SceneObject* over = Button(0, (first.y + first.h / 2) * kUnit, 480, 40);
  runner.Frame();
  EXPECT_NE(view->box().y, first.y);
  EXPECT_FALSE(Meets(view->box(), over));
}

// A toast whose place is taken while in view glides to its new one rather than jumping, and
// jumps with reduced motion; its box is the new place from the first frame.
TEST_F(ToastViewTest, GlidesToANewPlaceWhenItsOwnIsTaken) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    ResetAllState();
    std::optional<SettingOn> still;
    if (reduced) still.emplace(Motion::kSetting);
    engine::Scene local;
    engine::HeadlessRunner run(local, 0.01);
    anim::ToastView* v = templates::MakeToast(local)->GetComponent<anim::ToastView>();
    engine::Overlay::SetToast("Saved", 3.5);
    run.Frame();
    const float oldY = v->body->position().y;
    SceneObject* over = local.Create("Button");
    over->SetPosition({0, oldY, 0});
    over->AddCollider({4.8f, 0.4f});
    run.Frame();
    const Rect box = v->box();
    EXPECT_FALSE(Meets(box, over));
    const float newY = box.y + box.h / 2;
    run.Frame();
    const float drawnY = v->body->position().y;
    if (reduced) {
      EXPECT_FLOAT_EQ(drawnY, newY);
    } else {  // on its way after a frame
      EXPECT_GT(std::abs(drawnY - oldY), 0);
      EXPECT_LT(std::abs(drawnY - oldY), std::abs(newY - oldY) / 2);
    }
    run.RunFor(anim::ToastView::kGlide);
    EXPECT_FLOAT_EQ(v->body->position().y, newY);
    EXPECT_EQ(v->box().y, box.y);
  }
}

}  // namespace
