/*
 * Builds effects from the content templates, starts them and runs 10 ms frames until they should
 * have removed themselves. They are held through Ref handles, which read false once the object is
 * destroyed, so a handle is asserted true before use and false at the end. InkOf and ShownInk
 * measure the visible pixels of digits in world units for the test of neighbouring scores. The
 * bursts need no init and share one parameterised test that times them against their holder's
 * life.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "content/anim/SparkleBurst.h"
#include "content/templates/EffectTemplates.h"
#include "data/GameConfig.h"
#include "effects/ComboTxt.h"
#include "effects/EffectTip.h"
#include "effects/Effect_StarRadius.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "effects/Star_Small.h"
#include "engine/render/AtlasPage.h"
#include "events/CEvent.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"

using namespace engine;

namespace {

using EffectTemplatesTest = EffectsFixture;

TEST_F(EffectTemplatesTest, FlyScoreLinkFliesItsDigitsToTheCounterAndReportsOnce) {
  SceneObject* screen = scene.Create("screen");
  SceneObject* o = templates::FlyScore_link().Instantiate(screen);
  ASSERT_NE(o, nullptr);
  Ref<FlyScore_style> fly = o->GetComponent<FlyScore_style>();
  ASSERT_TRUE(fly);
  ASSERT_TRUE(fly->Txt);
  EXPECT_EQ(fly->Txt->SortName, templates::kEffectLayer);
  std::vector<int> got;
  // The handler writes to a local by reference, so got must outlive the flight, which ends inside
  // RunUntil below.
  fly->addEventListener(GameEvent::FLY_SCORE_END,
                        DataEventHandlerFunction::Free("got", [&got](CEvent& e) {
                          got.push_back(e.dataAs<FlyEvent>()->Score);
                        }));
  fly->init(60, {-1, -2, 0}, {0, 3.4f, 0});
  EXPECT_EQ(fly->Txt->crrrentScore, 60);
  EXPECT_EQ(fly->Txt->NumList.size(), 5u);
  RunUntil(1.5);
  // Comparing the whole vector checks both the value and that the event came exactly once.
  EXPECT_EQ(got, std::vector<int>{60});
  EXPECT_FALSE(fly);
  EXPECT_EQ(screen->childCount(), 0u);
}

TEST_F(EffectTemplatesTest, ComobtipLinkShowsTheCountOnItsBannerAndGoesAway) {
  SceneObject* o = templates::Comobtip_link().Instantiate(nullptr);
  Ref<EffectTip> tip = o->GetComponent<EffectTip>();
  ASSERT_TRUE(tip);
  ASSERT_NE(o->renderer(), nullptr);
  EXPECT_NE(o->renderer()->sprite.texture, nullptr);
  tip->init(14);
  // The number is looked up after init because init is what makes it from the tip's own template
  // link.
  ComboTxt* number = o->GetComponentInChildren<ComboTxt>();
  ASSERT_NE(number, nullptr);
  ASSERT_TRUE(number->Txt);
  EXPECT_EQ(number->Txt->crrrentScore, 14);
  EXPECT_EQ(number->Txt->align, "left");
  // The number's digits stand right of the banner's centre, where the picture leaves room.
  EXPECT_GT(number->Txt->gameObject().position().x, o->position().x);
  // Drop-in 0.3 s, stay 0.5 s and fade 0.1 s add up to 0.9 s, which leaves room for the frames
  // between the phases.
  RunUntil(1.2);
  EXPECT_FALSE(tip);
}

TEST_F(EffectTemplatesTest, StarRadiusLinkMakesVisibleStarsOnTheEffectLayer) {
  SceneObject* o = templates::StarRadius_link().Instantiate(nullptr);
  Ref<Effect_StarRadius> ring = o->GetComponent<Effect_StarRadius>();
  ASSERT_TRUE(ring);
  ASSERT_NE(o->renderer(), nullptr) << "the creator sets the ring's layer";
  o->renderer()->sortingLayer = "Effect";
  ring->init();
  runner.Frames(4);
  ASSERT_TRUE(ring->center);
  EXPECT_NE(ring->center->gameObject().renderer()->sprite.texture, nullptr);
  EXPECT_EQ(ring->gameObject().childCount(), 17u);
  RunUntil(1.5);
  EXPECT_FALSE(ring);
}

TEST_F(EffectTemplatesTest, PopScoreLinkPopsAndGoesAway) {
  Ref<PopScore_style> pop =
      templates::PopScore_link().Instantiate(nullptr)->GetComponent<PopScore_style>();
  ASSERT_TRUE(pop);
  pop->init(30);
  EXPECT_EQ(pop->Txt->crrrentScore, 30);
  RunUntil(1.5);
  EXPECT_FALSE(pop);
}

// The box, in world units, of the pixels of a sprite that are more than half covered.
struct Ink {
  // The limits start inside out, so the first Add replaces them all; a box that got no ink stays
  // inverted, with x0 above x1.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const Ink& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

// Scans the alpha of the sprite's texture for its covered rectangle and maps it to world units
// through pixels per unit and lossy scale. The object needs a renderer with a texture, as neither
// is checked. With no pixel above half cover the box comes back inverted.
Ink InkOf(const SceneObject& o) {
  const Texture& t = *o.renderer()->sprite.texture;
  // A baked picture's pixels are on its atlas page.
  const std::vector<uint8_t>* rgba = &t.rgba;
  // Offset and row length of the picture inside the buffer: zero and its own width for a plain
  // texture, its place on the page and the page's width for a baked one.
  int px = 0, py = 0, stride = t.width;
  if (t.baked()) {
    const AtlasPiece& piece = t.levels[0];
    rgba = &piece.page->Pixels();
    px = piece.x, py = piece.y, stride = piece.page->width();
  }
  int minX = t.width, minY = t.height, maxX = -1, maxY = -1;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if ((*rgba)[(size_t(py + y) * stride + px + x) * 4 + 3] > 127)
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
        maxY = std::max(maxY, y);
  const float ppu = o.renderer()->sprite.pixelsPerUnit;
  const Vec3 at = o.position(), s = o.lossyScale();
  // A 40 pixel wide picture at 100 pixels per unit and scale 1 has its right edge at (40 - 20) /
  // 100 = 0.2 from the centre. The y version has a minus because picture rows count downwards.
  auto wx = [&](float x) { return at.x + (x - t.width / 2.0f) / ppu * s.x; };
  auto wy = [&](float y) { return at.y - (y - t.height / 2.0f) / ppu * s.y; };
  // The + 1 takes the far edge of the last covered pixel, and the lowest row gives the smallest y.
  return {wx(float(minX)), wy(float(maxY + 1)), wx(float(maxX + 1)), wy(float(minY))};
}

// What a score shows: its digits sitting on their positions, and their ring of dark pixels.
Ink ShownInk(const GameScoreScript& counter) {
  // A position holds all its digit objects; those not shown are kept at another height and would
  // stretch the box if they were added.
  Ink ink;
  for (auto& pos : counter.NumList)
    for (auto& d : pos->NumberArray)
      if (std::fabs(d->position().y - pos->gameObject().position().y) < 1e-4f) ink.Add(InkOf(*d));
  return ink;
}

TEST_F(EffectTemplatesTest, ScoresOfNeighbouringCellsStandApartWithADarkRing) {
  // The pair's two scores start on their cells, one tile width apart, as a link makes them.
  const float pitch = GameConfig::tileWidth / 100.0f;
  for (int score : {10, 40, 90}) {
    SCOPED_TRACE(score);
    SceneObject* screen = scene.Create("screen");
    Ref<FlyScore_style> a =
        templates::FlyScore_link().Instantiate(screen)->GetComponent<FlyScore_style>();
    Ref<FlyScore_style> b =
        templates::FlyScore_link().Instantiate(screen)->GetComponent<FlyScore_style>();
    a->init(score, {-0.3f, 1, 0}, {0, 3.4f, 0});
    b->init(score, {-0.3f + pitch, 1, 0}, {0, 3.4f, 0});
    // Measured before any frame runs, while both scores still stand on their start points.
    const Ink left = ShownInk(*a->Txt), right = ShownInk(*b->Txt);
    EXPECT_GT(right.x0 - left.x1, 0.04f) << "at least 4 design pixels between the two numbers";
    // Every digit is ringed: the outermost covered pixels of a row are dark.
    for (auto& pos : a->Txt->NumList)
      for (auto& d : pos->NumberArray) {
        if (std::fabs(d->position().y - pos->gameObject().position().y) > 1e-4f) continue;
        const Texture& t = *d->renderer()->sprite.texture;
        const AtlasPiece& piece = t.levels.empty() ? AtlasPiece{} : t.levels[0];
        const std::vector<uint8_t>& rgba = t.baked() ? piece.page->Pixels() : t.rgba;
        const int stride = t.baked() ? piece.page->width() : t.width;
        const int y = t.height / 2;
        for (int x = 0; x < t.width; ++x) {
          const uint8_t* p = &rgba[(size_t(piece.y + y) * stride + piece.x + x) * 4];
          if (p[3] <= 200) continue;
          // The three channels must average below 90, so a grey of 80 passes with 240 against 270.
          EXPECT_LT(p[0] + p[1] + p[2], 3 * 90) << d->name() << ": the first covered pixel";
          break;
        }
      }
    screen->Destroy();
    scene.Frame(0);
  }
}

struct BurstCase {
  std::string name;
  // A function, so that the template is built when the test runs and not when the cases are
  // listed.
  std::function<Template()> make;
  double life;
  friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }
};

class BurstTemplateTest : public EffectsFixture, public ::testing::WithParamInterface<BurstCase> {};

// The holder decides the life, whatever the burst's own length; the burst shows pieces while
// it plays and none once it has played out.
TEST_P(BurstTemplateTest, PlaysItsBurstAndIsGoneAtItsHoldersTime) {
  const BurstCase& c = GetParam();
  Ref<SceneObject> o = c.make().Instantiate(nullptr, {1, -1, 0});
  ASSERT_TRUE(o);
  Ref<anim::SparkleBurst> burst = o->GetComponent<anim::SparkleBurst>();
  ASSERT_TRUE(burst);
  // Counts children that would really be seen; it reads through o, so it may be called only while
  // the holder lives.
  auto shown = [&] {
    int n = 0;
    for (size_t i = 0; i < o->childCount(); ++i)
      if (SpriteRenderer* r = o->child(i)->renderer(); r && r->enabled && r->color.a > 0) ++n;
    return n;
  };
  runner.Frame();
  const double active = Clock::Now();
  RunUntil(active + 0.1);
  EXPECT_GE(shown(), 3);
  // The margin keeps the checks in order: duration + 0.01 then falls before life - 0.01, the next
  // moment the test runs to.
  if (burst->style.duration < c.life - 0.02) {
    RunUntil(active + burst->style.duration + 0.01);
    EXPECT_TRUE(burst->finished());
    EXPECT_EQ(shown(), 0);
  }
  // With a life of 0.5 s and a first frame at 0.01 s, the holder must still be there at 0.50 s and
  // be gone at 0.51 s.
  RunUntil(active + c.life - 0.01);
  ASSERT_TRUE(o);
  if (burst->style.duration >= c.life) {
    EXPECT_GE(shown(), 1) << "plays until its holder ends it";
  }
  runner.Frame();
  EXPECT_FALSE(o);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTemplateTest,
    ::testing::Values(BurstCase{"clearAnim", [] { return templates::clearAnim_link(); }, 0.5},
                      BurstCase{"RemoveExplision", [] { return templates::RemoveExplision_link(); },
                                1.5}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

}  // namespace
