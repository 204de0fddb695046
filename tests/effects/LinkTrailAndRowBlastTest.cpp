#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "common/SettingOn.h"
#include "content/templates/EffectTemplates.h"
#include "display/Motion.h"
#include "effects/Effect_RowBomb.h"
#include "effects/Effect_starDis.h"
#include "effects/TrailLine1.h"
#include "effects/TrailLine_style.h"

using namespace engine;

namespace {

class LinkTrailAndRowBlastTest : public EffectsFixture {
 protected:
  // Every live spark anywhere under root.
  static std::vector<Effect_starDis*> Sparks(SceneObject& root) {
    std::vector<Effect_starDis*> out;
    root.GetComponentsInChildren(out);
    return out;
  }

  Effect_starDis* MakeSpark(Vec3 at = {0, 0, 0}) {
    SceneObject* o = templates::StarDis_link().Instantiate(screen, at);
    return o->GetComponent<Effect_starDis>();
  }

  SceneObject* screen = scene.Create("Screen");
};

// A "Type" the picture list has no entry for would be read past its end: such a spark makes no
// picture and is gone after the frame, while a good type keeps its picture and lives.
TEST_F(LinkTrailAndRowBlastTest, ASparkWithoutAPictureForItsTypeGoesAtOnce) {
  struct Case {
    const char* what;
    ParamsPtr para;
    bool lives;
  };
  const std::vector<Case> cases = {
      {"no type", Params::Make({{"ShowPer", -1}}), false},
      {"negative type", Params::Make({{"Type", -1}, {"ShowPer", -1}}), false},
      {"type one past the list", Params::Make({{"Type", 3}, {"ShowPer", -1}}), false},
      {"no table at all", nullptr, false},
      {"last type", Params::Make({{"Type", 2}, {"ShowPer", -1}}), true},
  };
  for (const Case& c : cases) {
    Effect_starDis* spark = MakeSpark();
    ASSERT_EQ(spark->Bg.size(), 3u);
    Ref<SceneObject> self(&spark->gameObject());
    spark->init(c.para);
    EXPECT_EQ(spark->BG.get() != nullptr, c.lives) << c.what;
    runner.Frame();
    EXPECT_EQ(self.get() != nullptr, c.lives) << c.what;
    if (self) self->Destroy();
    runner.Frame();
  }
}

// The drop draw is an integer in [0, 10) compared with "at most ShowPer".
TEST_F(LinkTrailAndRowBlastTest, ShowPerDropsTheShareOfSparksItSays) {
  struct Case {
    ParamsPtr para;
    int expectedPerTen;
  };
  const std::vector<Case> cases = {{Params::Make({{"Type", 0}, {"ShowPer", 0}}), 9},
                                   {Params::Make({{"Type", 0}}), 4},
                                   {Params::Make({{"Type", 0}, {"ShowPer", 9}}), 0}};
  for (const Case& c : cases) {
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < 1000; ++i) {
      Effect_starDis* spark = MakeSpark();
      made.emplace_back(&spark->gameObject());
      spark->init(c.para);
    }
    runner.Frame();
    int alive = 0;
    for (auto& m : made) alive += m.get() != nullptr;
    EXPECT_NEAR(alive, c.expectedPerTen * 100, 40) << c.expectedPerTen;
    for (auto& m : made)
      if (m) m->Destroy();
    runner.Frame();
  }
}

// The set-up draws, replayed from the same seed in the documented order, give the spark's
// numbers; its steps then drift, turn and shrink it until its scale is below 0.01.
TEST_F(LinkTrailAndRowBlastTest, ASparkDrawsInOrderThenDriftsTurnsAndShrinksAway) {
  Random::Seed(99);
  const float scale = 0.3f + Random::Range(-0.15f, 0.15f);
  const float scaleAdd = 0.02f + Random::Range(0.0f, 0.05f);
  const float posAdd = 0.06f + Random::Range(0.0f, 0.03f);
  const float rotAdd = 8 + Random::Range(1.0f, 6.0f);
  Random::Range(0, 10);
  const float x = 1 + std::sin(Random::Value() * 3.1415927f) * 0.3f;
  const float y = 2 + std::sin(Random::Value() * 3.1415927f) * 0.3f;

  Random::Seed(99);
  Effect_starDis* spark = MakeSpark({1, 2, 0});
  Ref<SceneObject> self(&spark->gameObject());
  spark->init(Params::Make({{"Type", 1},
                            {"ShowPer", -1},
                            {"power_direct", 2},
                            {"power_add", 0.06f},
                            {"Scale_begin", 0.3f},
                            {"Scale_Cha", 0.05f}}));
  EXPECT_FLOAT_EQ(spark->Scale, scale);
  EXPECT_FLOAT_EQ(spark->Scale_add, scaleAdd);
  EXPECT_FLOAT_EQ(spark->pos_add, posAdd);
  EXPECT_FLOAT_EQ(spark->Rot_add, rotAdd);
  EXPECT_FLOAT_EQ(spark->gameObject().localScale().x, scale);
  EXPECT_FLOAT_EQ(spark->gameObject().position().x, x);
  EXPECT_FLOAT_EQ(spark->gameObject().position().y, y);
  EXPECT_FLOAT_EQ(spark->pos_tmp, x) << "power_direct 2 drifts along x";

  const int steps = static_cast<int>(std::ceil((scale - 0.01f) / scaleAdd));
  for (int i = 1; i < steps; ++i) {
    spark->UpdateEffectBegin();
    EXPECT_NEAR(spark->gameObject().position().x, x + i * posAdd, 1e-4f);
    EXPECT_FLOAT_EQ(spark->gameObject().position().y, y);
    EXPECT_NEAR(spark->Rot, i * rotAdd, 1e-3f);
    EXPECT_NEAR(spark->gameObject().localScale().x, scale - i * scaleAdd, 1e-5f);
    EXPECT_TRUE(spark->isRunning()) << "step " << i;
  }
  spark->UpdateEffectBegin();
  EXPECT_FALSE(spark->isRunning());
  runner.Frame();
  EXPECT_EQ(self.get(), nullptr);
}

// 0.25 s of flight per world unit, between 0.4 s and 1 s; the trail object lands on the end
// point and fades for 0.5 s more beside the trail, which is gone on arrival.
TEST_F(LinkTrailAndRowBlastTest, ATrailFliesForItsLengthAndItsTrailFadesHalfASecondLonger) {
  struct Case {
    Vec3 from, to;
    double flight;
  };
  const std::vector<Case> cases = {{{0, 0, 0}, {0.8f, 0, 0}, 0.4},
                                   {{-1, -1.5f, 0}, {1, 1.5f, 0}, 0.25 * std::hypot(2.0, 3.0)},
                                   {{-4, 0, 0}, {4, 0, 0}, 1.0}};
  for (const Case& c : cases) {
    SceneObject* root = scene.Create("Screen");
    TrailLine1* trail = templates::TrailLine1_link().Instantiate(root)->GetComponent<TrailLine1>();
    Ref<SceneObject> self(&trail->gameObject());
    const double start = Clock::Now();
    trail->init(c.from, c.to);
    Ref<TrailLine_style> object = trail->TrailLineObj;
    ASSERT_TRUE(object);
    EXPECT_EQ(object->gameObject().parent(), root) << "made beside the trail, not under it";
    ASSERT_TRUE(object->TrailHeadObj);

    RunUntil(start + c.flight - 0.02);
    ASSERT_TRUE(self) << c.flight;
    const Vec3 mid = object->gameObject().position();
    EXPECT_GT(std::hypot(mid.x - c.to.x, mid.y - c.to.y), 1e-3f) << "still on its way";
    RunUntil(start + c.flight + 0.03);
    EXPECT_FALSE(self) << c.flight;
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->gameObject().position().x, c.to.x, 1e-3f);
    EXPECT_NEAR(object->gameObject().position().y, c.to.y, 1e-3f);
    RunUntil(start + c.flight + 0.45);
    EXPECT_TRUE(object) << "the trail fades for half a second";
    RunUntil(start + c.flight + 0.6);
    EXPECT_FALSE(object);
    root->Destroy();
    runner.Frame();
  }
}

// The head turns to the heading of the last two steps. The curve may swing out past the start
// first, but its second half always runs towards the end point.
TEST_F(LinkTrailAndRowBlastTest, TheTrailHeadPointsTheWayItFlies) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Random::Seed(seed);
    TrailLine1* trail =
        templates::TrailLine1_link().Instantiate(screen)->GetComponent<TrailLine1>();
    const double start = Clock::Now();
    trail->init({1, 0, 0}, {-1, 0, 0});
    Ref<TrailLine_style> object = trail->TrailLineObj;
    RunUntil(start + 0.45);
    ASSERT_TRUE(object);
    const float angle = std::fmod(object->TrailHeadObj->rotation() + 360.0f, 360.0f);
    EXPECT_NEAR(angle, 180, 1) << "flying towards -x, seed " << seed;
    RunUntil(start + 1.1);
  }
}

// The blast lives 0.4 s, stretches its flash to its end scale and fades it; its sparks are made
// beside it, drift outwards along its axis and outlive it.
TEST_F(LinkTrailAndRowBlastTest, ARowBlastGoesAfterFourTenthsAndItsSparksLiveOn) {
  for (int direct : {1, 2}) {
    SceneObject* root = scene.Create("Screen");
    SceneObject* o = templates::RowBomb_link().Instantiate(root, {0.5f, -1, 0});
    Effect_RowBomb* blast = o->GetComponent<Effect_RowBomb>();
    Ref<SceneObject> self(o);
    const double start = Clock::Now();
    blast->init(direct);
    Ref<Sprite> flash = blast->RowBomb_BG_Obj;
    ASSERT_TRUE(flash);
    EXPECT_NEAR(std::fmod(flash->gameObject().rotation() + 360.0f, 360.0f), direct == 2 ? 90 : 0,
                1e-3f);

    RunUntil(start + 0.39);
    ASSERT_TRUE(self);
    EXPECT_NEAR(flash->gameObject().localScale().x, 2, 0.05f);
    EXPECT_NEAR(flash->gameObject().localScale().y, 1.2f, 0.05f);
    EXPECT_LT(flash->alpha(), 0.1f);
    const std::vector<Effect_starDis*> sparks = Sparks(*root);
    EXPECT_GT(sparks.size(), 0u);
    for (Effect_starDis* s : sparks) {
      EXPECT_EQ(s->gameObject().parent(), root);
      EXPECT_EQ(s->power_direct, direct == 1 ? 2 : 1) << "drifts along the blast";
      const Vec3 at = s->gameObject().position();
      const float along = (direct == 1 ? at.x - 0.5f : at.y + 1);
      // Outwards: the drift has the sign of the side it was thrown to (the jitter is at most 0.3).
      if (std::fabs(along) > 0.7f) {
        EXPECT_GT(along * s->pos_add, 0);
      }
    }
    RunUntil(start + 0.42);
    EXPECT_FALSE(self);
    EXPECT_FALSE(flash);
    EXPECT_GT(Sparks(*root).size(), 0u) << "the sparks outlive the blast";
    RunUntil(start + 2);
    EXPECT_EQ(Sparks(*root).size(), 0u);
    root->Destroy();
    runner.Frame();
  }
}

TEST_F(LinkTrailAndRowBlastTest, EaseOutBackOvershootsOnceAndLands) {
  EXPECT_FLOAT_EQ(Effect_RowBomb::easeOutBack(0, 1, 0), 0);
  EXPECT_FLOAT_EQ(Effect_RowBomb::easeOutBack(0, 1, 1), 1);
  EXPECT_FLOAT_EQ(Effect_RowBomb::easeOutBack(2, 4, 0.25f), 2 + 2 * 0.71875f);
  EXPECT_GT(Effect_RowBomb::easeOutBack(0, 1, 0.8f), 1);
}

TEST_F(LinkTrailAndRowBlastTest, ReducedMotionMakesNoTrailAndNoSparks) {
  SettingOn reduced(Motion::kSetting);
  TrailLine1* trail = templates::TrailLine1_link().Instantiate(screen)->GetComponent<TrailLine1>();
  Ref<SceneObject> trailObject(&trail->gameObject());
  trail->init({0, 0, 0}, {1, 1, 0});
  EXPECT_FALSE(trail->TrailLineObj);
  Effect_RowBomb* blast =
      templates::RowBomb_link().Instantiate(screen)->GetComponent<Effect_RowBomb>();
  blast->init(1);
  RunUntil(0.2);
  EXPECT_FALSE(trailObject);
  EXPECT_EQ(Sparks(*screen).size(), 0u);
  EXPECT_EQ(screen->childCount(), 1u) << "only the blast itself";
}

}  // namespace
