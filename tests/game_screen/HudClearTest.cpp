#include <cstdlib>
#include <string>
#include <vector>

#include "board/HammerScript.h"
#include "common/ScreenFixture.h"
#include "content/anim/LinkGlow.h"
#include "display/GameScoreScript.h"
#include "effects/ComboTxt.h"
#include "effects/EffectTip.h"
#include "engine/render/DrawnRect.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Rect;

// Half the width of the link line's solid band (its rim), world units.
constexpr float kLineHalf = 0.055f;
// Float noise allowed where two boxes meet edge to edge, world units (0.1 design pixel).
constexpr float kTouch = 0.001f;

struct Shape {
  int width, height;
};

std::string ShapeName(const testing::TestParamInfo<Shape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

bool Inside(const Rect& in, const Rect& out) {
  return in.x >= out.x - kTouch && in.y >= out.y - kTouch &&
         in.x + in.w <= out.x + out.w + kTouch && in.y + in.h <= out.y + out.h + kTouch;
}

bool Apart(const Rect& a, const Rect& b) {
  const Rect both = engine::Intersect(a, b);
  return both.w <= kTouch || both.h <= kTouch;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x * 100) + ", " + std::to_string(r.y * 100) + ") " +
         std::to_string(r.w * 100) + " x " + std::to_string(r.h * 100);
}

// Effects over the board at the phone shapes the game fits (as tall as the design, a 3:4 tablet
// whose view is cut, a tall phone that is stretched): what the player reads in the HUD stays
// readable, and what the effect shows stays on the screen.
class HudClear : public ScreenScene, public testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    ScreenScene::SetUp();
    Start(GetParam().width, GetParam().height);
    EnterAndPlay();
  }

  Rect View() const {
    const engine::Camera& cam = scene.camera();
    const float halfH = cam.orthographicSize, halfW = halfH * cam.aspect;
    return {cam.position.x - halfW, cam.position.y - halfH, 2 * halfW, 2 * halfH};
  }
  // What o and the objects under it draw on the screen (a counter parks its unused digits far
  // off it).
  Rect Seen(const engine::SceneObject& o) const {
    if (!o.activeSelf() || o.destroyPending()) return {};
    Rect box = engine::DrawnRect(o);
    if (engine::Empty(engine::Intersect(box, View()))) box = {};
    for (size_t i = 0; i < o.childCount(); ++i) box = engine::Union(box, Seen(*o.child(i)));
    return box;
  }
  // The timer bar as drawn: frame, fill and heart.
  Rect Bar() const { return engine::DrawnTree(game()->gameTimer->gameObject()); }
  // The score, high score and gem counters with their icons, as drawn.
  std::vector<std::pair<std::string, Rect>> Counters() const {
    std::vector<std::pair<std::string, Rect>> out;
    for (GameScoreScript* c :
         {game()->Score_num.get(), game()->HighScore_num.get(), game()->Gem_num.get()})
      out.emplace_back(c->gameObject().name(), Seen(c->gameObject()));
    for (const char* icon : {"ScoreIcon", "HighScoreIcon", "GemIcon"})
      if (engine::SceneObject* o = page()->Find(icon))
        out.emplace_back(icon, engine::DrawnRect(*o));
    return out;
  }
  std::vector<Rect> PowerUps() const {
    return {engine::DrawnRect(game()->Frush_Button->gameObject()),
            engine::DrawnRect(game()->Humer_Button->gameObject()),
            engine::DrawnRect(game()->Search_Button->gameObject())};
  }
  // With PAIRLINK_HUD_SHOTS set to a folder, the frame is written there as NAME_WxH.png.
  void Shoot(const std::string& name) {
    const char* folder = std::getenv("PAIRLINK_HUD_SHOTS");
    if (!folder) return;
    engine::Renderer renderer(GetParam().width, GetParam().height);
    ASSERT_TRUE(renderer.ok());
    renderer.Draw(scene);
    EXPECT_TRUE(renderer.SaveScreenshot(std::string(folder) + "/" + name + "_" +
                                        std::to_string(GetParam().width) + "x" +
                                        std::to_string(GetParam().height) + ".png"));
  }
};

// The only routes between two tiles of a full board run round its outer ring: over the top row
// (under the timer bar), the bottom row (on the power-up buttons) and the side columns (beyond
// the screen's edges). Every piece is drawn inside the screen and clear of the bar and the
// buttons; the ring's pieces stay on their cells but are drawn on one line between the HUD and
// the tiles, so the route reads as one line round the board.
TEST_P(HudClear, EveryRouteRoundTheRingIsDrawnOnScreenAndClearOfTheHud) {
  struct Route {
    const char* name;
    int i1, j1, i2, j2;
    bool rowOfRing;  // the ring's part of the route is a row (else a column)
    int ringIndex;   // that row's j or column's i
    int along;       // how many ring cells the route takes
  };
  const Route routes[] = {
      {"top", 1, 1, 8, 1, true, 0, 8},
      {"bottom", 1, 10, 8, 10, true, 11, 8},
      {"left", 1, 1, 1, 10, false, 0, 10},
      {"right", 8, 1, 8, 10, false, 9, 10},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    std::vector<std::string> rows(10, "bbbbbbbb");
    rows[route.j1 - 1][route.i1 - 1] = 'a';
    rows[route.j2 - 1][route.i2 - 1] = 'a';
    PlayBoard(1, rows, 100);
    TapCell(route.i1, route.j1);
    TapCell(route.i2, route.j2);
    engine::SceneObject* line = game()->play._linkSprite.get();
    ASSERT_NE(line, nullptr) << "no link";

    const Rect view = View(), bar = Bar();
    const std::vector<Rect> buttons = PowerUps();
    const engine::Vec3 ring = game()->play.CellWorld(route.ringIndex, route.ringIndex);
    std::vector<float> drawnLine;
    for (size_t k = 0; k < line->childCount(); ++k) {
      engine::SceneObject* piece = line->child(k);
      anim::LinkGlow* glow = piece->GetComponent<anim::LinkGlow>();
      ASSERT_NE(glow, nullptr);
      SCOPED_TRACE(piece->name() + " at " + std::to_string(piece->position().x * 100) + ", " +
                   std::to_string(piece->position().y * 100));
      const Rect drawn = engine::DrawnRect(*piece);
      ASSERT_FALSE(engine::Empty(drawn)) << "not drawn";
      EXPECT_TRUE(drawn.Contains(glow->drawnAt())) << "its middle is cut off";
      for (engine::SceneObject* part : {piece, piece->Find("Flare")}) {
        ASSERT_NE(part, nullptr);
        const Rect box = engine::DrawnRect(*part);
        EXPECT_TRUE(Inside(box, view)) << part->name() << " " << Show(box) << " leaves the screen";
        EXPECT_TRUE(Apart(box, bar))
            << part->name() << " " << Show(box) << " is over the bar " << Show(bar);
        for (const Rect& b : buttons)
          EXPECT_TRUE(Apart(box, b)) << part->name() << " " << Show(box) << " is over a button";
      }
      const engine::Vec3 at = piece->position();
      if (route.rowOfRing ? std::abs(at.y - ring.y) < 1e-4f : std::abs(at.x - ring.x) < 1e-4f)
        drawnLine.push_back(route.rowOfRing ? glow->drawnAt().y : glow->drawnAt().x);
    }
    ASSERT_EQ(drawnLine.size(), static_cast<size_t>(route.along))
        << "the ring's pieces stay on their cells";
    for (float d : drawnLine) EXPECT_FLOAT_EQ(d, drawnLine.front()) << "one line";
    // Between the HUD (or the screen's edge) and the centres of the tiles next to the ring.
    const float lineAt = drawnLine.front();
    const engine::Vec3 tile = game()->play.CellWorld(route.i1, route.j1);
    if (route.name == std::string("top")) {
      EXPECT_LE(lineAt + kLineHalf, bar.y) << "under the bar";
      EXPECT_GT(lineAt, tile.y);
    } else if (route.name == std::string("bottom")) {
      for (const Rect& b : buttons) EXPECT_GE(lineAt - kLineHalf, b.y + b.h) << "over the buttons";
      EXPECT_LT(lineAt, tile.y);
    } else if (route.name == std::string("left")) {
      EXPECT_GE(lineAt - kLineHalf, view.x);
      EXPECT_LT(lineAt, tile.x);
    } else {
      EXPECT_LE(lineAt + kLineHalf, view.x + view.w);
      EXPECT_GT(lineAt, tile.x);
    }
    RunFor(anim::LinkGlow::kFlareEnd - 0.04);  // glowing in full
    Shoot(std::string("route_") + route.name);
  }
}

// Two quick links show the combo banner. From its first frame to the end of its stay it is
// drawn clear of the timer bar and the counters and inside the screen, its number on it.
TEST_P(HudClear, TheComboBannerLeavesTheTimerBarAndTheCountersInSight) {
  PlayBoard(1, {"aabbccdd"}, 100);
  TapCell(1, 1);
  TapCell(2, 1);
  ASSERT_TRUE(RunUntil([&] { return game()->play.can_select; }));
  TapCell(3, 1);
  TapCell(4, 1);
  EffectTip* tip = nullptr;
  for (size_t k = 0; k < page()->childCount() && !tip; ++k)
    tip = page()->child(k)->GetComponent<EffectTip>();
  ASSERT_NE(tip, nullptr) << "no combo banner";
  engine::Ref<EffectTip> shown = tip;
  ComboTxt* number = tip->gameObject().GetComponentInChildren<ComboTxt>();
  ASSERT_NE(number, nullptr);
  int frames = 0;
  bool held = false;
  // The drop-in and the half-second stay; the tenth of a second it shrinks away is not looked at.
  while (shown && shown->UpdateHandle != "UpdateOutAnimhandle") {
    SCOPED_TRACE("frame " + std::to_string(frames));
    const Rect banner = engine::DrawnRect(tip->gameObject());
    const Rect digits = Seen(number->gameObject());
    ASSERT_FALSE(engine::Empty(banner));
    ASSERT_FALSE(engine::Empty(digits));
    EXPECT_TRUE(Apart(banner, Bar())) << Show(banner) << " covers the bar " << Show(Bar());
    EXPECT_TRUE(Apart(digits, Bar())) << Show(digits) << " covers the bar";
    for (const auto& [name, box] : Counters()) {
      EXPECT_TRUE(Apart(banner, box)) << Show(banner) << " covers " << name;
      EXPECT_TRUE(Apart(digits, box)) << Show(digits) << " covers " << name;
    }
    EXPECT_TRUE(Inside(digits, banner))
        << "the number " << Show(digits) << " is off its banner " << Show(banner);
    if (!shown->isRunning()) {
      // At rest: all of it on the screen.
      EXPECT_TRUE(Inside(banner, View())) << Show(banner);
      if (!held) Shoot("combo");
      held = true;
    }
    if (HasFailure()) break;
    runner.Frame();
    ++frames;
  }
  EXPECT_TRUE(held) << "the banner never came to rest";
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudClear,
                         testing::Values(Shape{480, 800}, Shape{768, 1024}, Shape{1080, 2340}),
                         ShapeName);

}  // namespace
