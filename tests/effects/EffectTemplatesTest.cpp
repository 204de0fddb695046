#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "content/anim/SparkleBurst.h"
#include "content/templates/EffectTemplates.h"
#include "effects/ComboTxt.h"
#include "effects/EffectTip.h"
#include "effects/Effect_StarRadius.h"
#include "effects/FlyScore_style.h"
#include "effects/PopScore_style.h"
#include "effects/Star_Small.h"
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
  fly->addEventListener(GameEvent::FLY_SCORE_END,
                        DataEventHandlerFunction::Free("got", [&got](CEvent& e) {
                          got.push_back(e.dataAs<FlyEvent>()->Score);
                        }));
  fly->init(60, {-1, -2, 0}, {0, 3.4f, 0});
  EXPECT_EQ(fly->Txt->crrrentScore, 60);
  EXPECT_EQ(fly->Txt->NumList.size(), 5u);
  RunUntil(1.5);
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
  ComboTxt* number = o->GetComponentInChildren<ComboTxt>();
  ASSERT_NE(number, nullptr);
  ASSERT_TRUE(number->Txt);
  EXPECT_EQ(number->Txt->crrrentScore, 14);
  EXPECT_EQ(number->Txt->align, "left");
  // The number's digits stand right of the banner's centre, where the picture leaves room.
  EXPECT_GT(number->Txt->gameObject().position().x, o->position().x);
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

struct BurstCase {
  std::string name;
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
  if (burst->style.duration < c.life - 0.02) {
    RunUntil(active + burst->style.duration + 0.01);
    EXPECT_TRUE(burst->finished());
    EXPECT_EQ(shown(), 0);
  }
  RunUntil(active + c.life - 0.01);
  ASSERT_TRUE(o);
  if (burst->style.duration >= c.life) {
    EXPECT_GE(shown(), 1) << "plays until its holder ends it";
  }
  runner.Frame();
  EXPECT_FALSE(o);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTemplateTest,
    ::testing::Values(BurstCase{"clearAnim", [] { return templates::clearAnim_link(); }, 0.5},
                      BurstCase{"RemoveExplision", [] { return templates::RemoveExplision_link(); },
                                1.5}),
    [](const ::testing::TestParamInfo<BurstCase>& info) { return info.param.name; });

}  // namespace
