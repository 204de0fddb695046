/*
 * Runs effects over a drawn board to 0.5 s, then proves that they can be seen by hiding one at a
 * time, drawing the scene again and counting the pixels that change round its position. The clock
 * stands still during these comparisons, so the hidden object is the only difference from the full
 * frame. That needs each object to be switched on again before the next is tested. Both tests set
 * screen first, because Sprite makes its objects under it.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtScale.h"
#include "content/art/DrawBackground.h"
#include "content/templates/CounterTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "effects/EffectTip.h"
#include "effects/Effect_RowBomb.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Effect_starDis.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "effects/TrailLine1.h"
#include "effects/TrailLine_style.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A board with effects in flight, drawn by the engine's renderer: every effect must show where
// it is. With PAIRLINK_EFFECTS_SHOT set the frame is also written to that PNG path.
class EffectsFrameTest : public EffectsFixture {
 protected:
  // The base SetUp resets the global state and must come first; the step is then changed from 10
  // ms to a sixtieth of a second.
  void SetUp() override {
    EffectsFixture::SetUp();
    scene.SetSortingLayers(
        {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
    runner.SetStep(1.0 / 60);
  }

  // Adds a picture under screen at a world position; screen must already be set by the test. The
  // texture handle is taken by value and moved in, so callers can pass a shared picture and keep
  // their own handle.
  SceneObject* Sprite(const std::string& name, std::shared_ptr<const Texture> tex, Vec3 at,
                      const std::string& layer, int order = 0) {
    SceneObject* o = scene.Create(name, screen);
    SpriteRenderer& r = o->AddRenderer();
    r.sprite.texture = std::move(tex);
    r.sprite.pixelsPerUnit = art::kPixelsPerUnit;
    r.sortingLayer = layer;
    r.sortingOrder = order;
    o->SetPosition(at);
    return o;
  }

  // World centre of board cell (column, row) of the 8 x 10 tiles, 56 design pixels apart.
  static Vec3 Cell(int c, int r) { return {(c - 3.5f) * 0.56f, 2.25f - r * 0.56f, 0}; }

  // Pixels that differ clearly between two frames in a box of design pixels round a world point.
  static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Vec3 at,
                     int half) {
    // The frame is 480 x 800 with the world origin at its centre, 100 pixels per unit and y
    // downwards: kHud at (-1.45, 3.55) lands on pixel (95, 45).
    const int cx = static_cast<int>(std::lround(240 + at.x * 100));
    const int cy = static_cast<int>(std::lround(400 - at.y * 100));
    int n = 0;
    for (int y = std::max(0, cy - half); y < std::min(800, cy + half); ++y)
      for (int x = std::max(0, cx - half); x < std::min(480, cx + half); ++x) {
        const size_t i = (static_cast<size_t>(y) * 480 + x) * 4;
        int d = 0;
        for (int k = 0; k < 3; ++k)
          d += std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k]));
        // The sum of the red, green and blue differences must pass 60: 20 in each channel doesn't
        // count, 21 does.
        if (d > 60) ++n;
      }
    return n;
  }

  SceneObject* screen = nullptr;
  static constexpr Vec3 kHud{-1.45f, 3.55f, 0};
};

TEST_F(EffectsFrameTest, EveryEffectInFlightIsDrawnWhereItIs) {
  const art::ArtSet& art = art::Art();
  screen = scene.Create("MainPage");
  Sprite("bg", art::MakeBackground(480, 800, art::kSkyTop, art::kSkyBottom), {0, 0, 0}, "Default");
  // Column and row of the cells where the flying scores and the bursts start; they get no tile.
  const std::vector<std::pair<int, int>> removed = {{2, 3}, {5, 3}, {3, 6}, {4, 6}, {1, 8}};
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; ++c) {
      bool gone = false;
      for (auto [gc, gr] : removed) gone |= gc == c && gr == r;
      if (!gone)
        Sprite("tile", art.tiles[(c * 7 + r * 3) % art.tiles.size()], Cell(c, r), "GroundLayer");
    }
  templates::CounterSetup hud;
  hud.objectName = "ScoreCounter";
  // Stands at kHud, the point both flying scores head for.
  SceneObject* counter = templates::CounterTemplate(art, hud).Instantiate(screen, kHud);
  counter->GetComponent<GameScoreScript>()->init();
  counter->GetComponent<GameScoreScript>()->setNumber(1280);

  // Launched at different times so each is caught at a telling moment at t = 0.5.
  struct Launch {
    double at;
    std::function<SceneObject*()> make;
    int look = 20;  // half the box, design pixels, in which it must show
  };
  std::vector<Ref<SceneObject>> effects;
  const std::vector<Launch> launches = {
      {0.05,
       [&] {
         SceneObject* o = templates::FlyScore_link(art).Instantiate(screen);
         o->GetComponent<FlyScore_style>()->init(40, Cell(2, 3), kHud);
         return o;
       }},
      {0.3,
       [&] {
         SceneObject* o = templates::FlyScore_link(art).Instantiate(screen);
         o->GetComponent<FlyScore_style>()->init(80, Cell(5, 3), kHud);
         return o;
       }},
      {0.2,
       [&] {
         SceneObject* o = templates::Comobtip_link(art).Instantiate(screen);
         o->GetComponent<EffectTip>()->init(3);
         return o;
       }},
      {0.3,
       [&] {
         SceneObject* o = templates::StarRadius_link().Instantiate(screen, Cell(6, 8));
         o->renderer()->sortingLayer = "Effect";
         o->GetComponent<Effect_StarRadius>()->init();
         return o;
       },
       170},
      {0.38, [&] { return templates::clearAnim_link().Instantiate(screen, Cell(3, 6)); }},
      {0.38, [&] { return templates::clearAnim_link().Instantiate(screen, Cell(4, 6)); }},
      {0.2, [&] { return templates::RemoveExplision_link().Instantiate(screen, Cell(1, 8)); }},
      {0.1,
       [&] {
         SceneObject* o = templates::PopScore_link(art).Instantiate(screen, Cell(6, 1));
         o->GetComponent<PopScore_style>()->init(150);
         return o;
       }},
  };
  // A separate flag marks each launch, because the handle in effects would read false again if the
  // effect ended early, and the launch would repeat.
  std::vector<bool> launched(launches.size(), false);
  effects.resize(launches.size());
  // A launch happens in the first pass at or after its time, before that pass's frame: 0.38 s is
  // first reached after 23 frames, at about 0.383 s.
  while (Clock::Now() < 0.5) {
    for (size_t i = 0; i < launches.size(); ++i)
      if (!launched[i] && Clock::Now() >= launches[i].at) {
        launched[i] = true;
        effects[i] = launches[i].make();
      }
    runner.Frame();
  }

  Renderer renderer(480, 800);
  ASSERT_TRUE(renderer.ok());
  renderer.Draw(scene);
  // A copy, so later draws into the same renderer can't change the reference frame.
  const std::vector<uint8_t> full = renderer.Pixels();
  if (const char* path = std::getenv("PAIRLINK_EFFECTS_SHOT")) {
    EXPECT_TRUE(renderer.SaveScreenshot(path));
  }

  for (size_t i = 0; i < effects.size(); ++i) {
    SCOPED_TRACE("effect " + std::to_string(i));
    ASSERT_TRUE(effects[i]) << "still in flight at 0.5 s";
    SceneObject* o = effects[i].get();
    const Vec3 at = o->position();
    o->SetActive(false);
    renderer.Draw(scene);
    // Back on before the comparison, so that the next effect is judged against a full scene.
    o->SetActive(true);
    // The default box holds 40 x 40 = 1600 pixels, so the effect must change roughly a tenth of
    // them.
    EXPECT_GT(Changed(full, renderer.Pixels(), at, launches[i].look), 150)
        << o->name() << " is not seen";
  }
}

// The link trail, a row blast, a column blast and their sparks over a board, which no screen of
// the game shows: each is drawn where it is. With PAIRLINK_TRAIL_SHOT set the frame is written to
// that PNG path.
TEST_F(EffectsFrameTest, TheTrailTheBlastsAndTheirSparksAreDrawnWhereTheyAre) {
  const art::ArtSet& art = art::Art();
  screen = scene.Create("MainPage");
  Sprite("bg", art::MakeBackground(480, 800, art::kSkyTop, art::kSkyBottom), {0, 0, 0}, "Default");
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 8; ++c)
      if (r != 4)
        Sprite("tile", art.tiles[(c * 5 + r * 3) % art.tiles.size()], Cell(c, r), "GroundLayer");

  Ref<SceneObject> trailObject, rowBlast, columnBlast;
  bool trailMade = false, rowMade = false, columnMade = false;
  while (Clock::Now() < 0.5) {
    if (!trailMade && Clock::Now() >= 0.1) {
      trailMade = true;
      SceneObject* o = templates::TrailLine1_link().Instantiate(screen);
      TrailLine1* trail = o->GetComponent<TrailLine1>();
      trail->init(Cell(0, 9), kHud);
      // The handle follows the line object that trail holds after init, whose position is where
      // the drawing is looked for.
      trailObject = &trail->TrailLineObj->gameObject();
    }
    if (!rowMade && Clock::Now() >= 0.3) {
      rowMade = true;
      // Half a tile (0.28) to the left of cell (4, 4) puts the blast at x = 0, on the border
      // between columns 3 and 4, in the row left empty above.
      rowBlast = templates::RowBomb_link().Instantiate(screen, Cell(4, 4) - Vec3{0.28f, 0, 0});
      rowBlast->GetComponent<Effect_RowBomb>()->init(1);
    }
    if (!columnMade && Clock::Now() >= 0.35) {
      columnMade = true;
      columnBlast = templates::RowBomb_link().Instantiate(screen, Cell(6, 7));
      columnBlast->GetComponent<Effect_RowBomb>()->init(2);
    }
    runner.Frame();
  }

  Renderer renderer(480, 800);
  ASSERT_TRUE(renderer.ok());
  renderer.Draw(scene);
  const std::vector<uint8_t> full = renderer.Pixels();
  if (const char* path = std::getenv("PAIRLINK_TRAIL_SHOT")) {
    EXPECT_TRUE(renderer.SaveScreenshot(path));
  }

  for (const Ref<SceneObject>& effect : {trailObject, rowBlast, columnBlast}) {
    ASSERT_TRUE(effect) << "still shown at 0.5 s";
    SceneObject* o = effect.get();
    o->SetActive(false);
    renderer.Draw(scene);
    o->SetActive(true);
    EXPECT_GT(Changed(full, renderer.Pixels(), o->position(), 20), 150) << o->name();
  }
  std::vector<Effect_starDis*> sparks;
  screen->GetComponentsInChildren(sparks);
  ASSERT_GT(sparks.size(), 3u);
  int seen = 0;
  for (Effect_starDis* spark : sparks) {
    SceneObject& o = spark->gameObject();
    o.SetActive(false);
    renderer.Draw(scene);
    o.SetActive(true);
    // Adds 1 for a spark that changes more than 4 pixels of its 16 x 16 box.
    seen += Changed(full, renderer.Pixels(), o.position(), 8) > 4;
  }
  // Integer division: of 9 sparks at least 5 must be seen, of 4 at least 3.
  EXPECT_GT(seen, static_cast<int>(sparks.size()) / 2) << "most sparks show";
}

}  // namespace
