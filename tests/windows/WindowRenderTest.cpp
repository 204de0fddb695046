/*
 * Opens each of nine windows on the fixture's page, lets it come in, draws one frame and checks in
 * world units that its texts fit. A case supplies a name and an open function that instantiates a
 * template, wires it up, calls init and returns the root object. The test sets the global switches
 * before opening, because init reads them, then runs the clock, renders, and walks the buttons and
 * labels under that root. The case name also ends up in the test name and the PNG name.
 */
#include <cmath>
#include <functional>

#include "WindowsFixture.h"
#include "common/GlyphArtSet.h"
#include "content/templates/WindowTemplates.h"
#include "display/GameButton.h"
#include "display/UFont.h"
#include "engine/render/Renderer.h"
#include "windows/GameOverWin.h"
#include "windows/LevelCompleteWin.h"
#include "windows/LevelTipScript.h"
#include "windows/NoMoreLink.h"
#include "windows/PauseWin.h"
#include "windows/Shop.h"
#include "windows/TipWIndowsScript.h"
#include "windows/TxtTip.h"
#include "windows/newRecord.h"

using namespace engine;

namespace {

// One window to draw. The name must be unique and made of letters, digits or underscores, since
// googletest builds the test name from it.
struct RenderCase {
  std::string name;
  // Opens the window under page and returns the object whose children are searched for buttons and
  // labels.
  std::function<SceneObject*(SceneObject* page, Component* host)> open;
};
// googletest finds this by argument type and prints the case by name when a test fails.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

// Instantiates a template whose root must carry a W, as the component is used unchecked. Game is
// set here so that it is in place before the caller runs init.
template <class W>
W* Make(const Template& link, SceneObject* page, Component* host) {
  W* w = link.Instantiate(page)->GetComponent<W>();
  w->Game = host;
  return w;
}

const art::ArtSet& A() { return GlyphArtSet(); }

// Every window fully in on the design screen, drawn by the engine's renderer and kept as a PNG
// in /tmp; every text must stay inside the button or panel piece it sits on.
class WindowRenderTest : public WindowsFixture, public ::testing::WithParamInterface<RenderCase> {
 protected:
  struct Extent {
    // Starts inside out so the first picture sets both ends. A label without pictures keeps these
    // values, and they satisfy each bounds check below.
    float x0 = 1e9f, x1 = -1e9f;
  };
  // The horizontal extent of a label's glyph pictures in world units.
  static Extent GlyphExtent(const UFont& label) {
    Extent e;
    SceneObject& o = label.gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
      const SceneObject* g = o.child(i);
      const SpriteRenderer* r = g->renderer();
      // Children that draw nothing have no width to add.
      if (!r || !r->sprite.texture) continue;
      // Pixels over pixels per unit gives the unscaled width. A 40 pixel picture at 100 per unit
      // and world scale 0.8 reaches 40 / 100 * 0.5 * 0.8 = 0.16 to either side of its centre.
      const float half =
          r->sprite.texture->width / r->sprite.pixelsPerUnit * 0.5f * g->lossyScale().x;
      e.x0 = std::min(e.x0, g->position().x - half);
      e.x1 = std::max(e.x1, g->position().x + half);
    }
    return e;
  }
};

TEST_P(WindowRenderTest, DrawsWithEveryCaptionInsideItsButton) {
  scene.SetSortingLayers(
      {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
  // At 0 the pause window would hide two of its buttons, and their place would go unchecked. Music
  // off makes it show the crossed icon.
  GameData::InAdShow = 1;
  GameData::music = false;
  SceneObject* root = GetParam().open(page, host);
  // Late enough for the slowest entrance, 0.5 s, and early enough for the windows that close
  // themselves: the notice starts to leave at 0.4 + 0.8 = 1.2 s, the level banner at 0.25 + 1.5 =
  // 1.75 s.
  RunUntil(1.0);

  Renderer renderer(480, 800);
  ASSERT_TRUE(renderer.ok());
  renderer.SetClearColor({0.30f, 0.62f, 0.92f, 1});
  renderer.Draw(scene);
  EXPECT_TRUE(renderer.SaveScreenshot("/tmp/pairlink-window-" + GetParam().name + ".png"));

  std::vector<GameButton*> buttons;
  root->GetComponentsInChildren(buttons);
  for (GameButton* b : buttons) {
    SceneObject& o = b->gameObject();
    const BoxCollider2D* c = o.collider();
    ASSERT_NE(c, nullptr);
    // The collider is the button's area, taken as centred on the object. A box 2 wide at x 0.5 and
    // scale 1 runs from -0.5 to 1.5.
    const float left = o.position().x - c->size.x * 0.5f * o.lossyScale().x;
    const float right = o.position().x + c->size.x * 0.5f * o.lossyScale().x;
    std::vector<UFont*> labels;
    o.GetComponentsInChildren(labels);
    for (UFont* l : labels) {
      SCOPED_TRACE(o.name());
      Extent e = GlyphExtent(*l);
      // The caption must keep 0.04 units clear of either edge, not merely stay inside.
      EXPECT_GE(e.x0, left + 0.04f);
      EXPECT_LE(e.x1, right - 0.04f);
      if (const SceneObject* icon = o.Find("Icon")) {
        const SpriteRenderer* r = icon->renderer();
        const float iconRight =
            icon->position().x + r->sprite.texture->width / r->sprite.pixelsPerUnit * 0.5f;
        // Both pictures carry a few pixels of shadow round what they show.
        EXPECT_LE(iconRight, e.x0 + 0.03f) << "the icon runs into the caption";
      }
    }
  }
  // The second pass also takes in labels that sit on no button. Half the design width is 2.4, so
  // 2.3 leaves a margin of 0.1 on both sides.
  std::vector<UFont*> all;
  root->GetComponentsInChildren(all);
  for (UFont* l : all) {
    Extent e = GlyphExtent(*l);
    EXPECT_GE(e.x0, -2.3f) << l->gameObject().parent()->name();
    EXPECT_LE(e.x1, 2.3f) << l->gameObject().parent()->name();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowRenderTest,
    ::testing::Values(
        RenderCase{"pause",
                   [](SceneObject* p, Component* h) {
                     auto* w = Make<PauseWin>(templates::PauseWin_link(A()), p, h);
                     w->init();
                     return &w->gameObject();
                   }},
        RenderCase{"gameover",
                   [](SceneObject* p, Component* h) {
                     auto* w = Make<GameOverWin>(templates::GameOverWin_link(A()), p, h);
                     w->init(4, 12840);
                     return &w->gameObject();
                   }},
        RenderCase{"levelcomplete",
                   [](SceneObject* p, Component* h) {
                     auto* w = Make<LevelCompleteWin>(templates::LevelComplete_link(A()), p, h);
                     // Level 1 makes WindowsIn return before its random popup and the
                     // interstitial.
                     w->init(1, 630, 4210, 18750);
                     return &w->gameObject();
                   }},
        RenderCase{"shop",
                   [](SceneObject* p, Component* h) {
                     auto* w = Make<Shop>(templates::Shop_link(A()), p, h);
                     w->init();
                     return &w->gameObject();
                   }},
        RenderCase{"nomorelink",
                   [](SceneObject* p, Component* h) {
                     auto* w = Make<NoMoreLink>(templates::Nomore_link(A()), p, h);
                     w->init();
                     return &w->gameObject();
                   }},
        RenderCase{
            "leveltip",
            [](SceneObject* p, Component* h) {
              auto* w =
                  templates::LevelTip_link(A()).Instantiate(p)->GetComponent<LevelTipScript>();
              w->init(12);
              return &w->gameObject();
            }},
        RenderCase{"txttip",
                   [](SceneObject* p, Component* h) {
                     auto* w = templates::TxtTip_link(A()).Instantiate(p)->GetComponent<TxtTip>();
                     // Set before init, which keeps a fixed id instead of drawing one from the
                     // pool.
                     w->Id = 25;
                     w->init(0);
                     return &w->gameObject();
                   }},
        RenderCase{"newrecord",
                   [](SceneObject* p, Component* h) {
                     SceneObject* o = templates::record_link(A()).Instantiate(p);
                     o->SetLocalPosition({0, 1.5f, 0});
                     o->GetComponent<newRecord>()->init();
                     return o;
                   }},
        RenderCase{
            "helptip",
            [](SceneObject* p, Component* h) {
              auto* w =
                  templates::TipWindow_link(A()).Instantiate(p)->GetComponent<TipWIndowsScript>();
              w->Game = h;
              w->init(Params::Make({{"N", 1}, {"x", -1.0f}, {"y", 2.0f}}));
              return &w->gameObject();
            }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
