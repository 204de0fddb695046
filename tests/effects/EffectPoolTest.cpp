#include <algorithm>
#include <functional>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "EffectsFixture.h"
#include "content/templates/EffectTemplates.h"
#include "effects/EffectPool.h"
#include "effects/EffectTip.h"
#include "effects/Effect_StarRadius.h"
#include "effects/FlyScore_style.h"
#include "effects/RemoveExplision.h"
#include "effects/clearAnim.h"
#include "events/CEvent.h"
#include "events/EventHandlerFunction.h"
#include "events/FlyEvent.h"
#include "events/GameEvent.h"

using namespace engine;

namespace {

using EffectPoolTest = EffectsFixture;

// Where a flight is at a few moments, and what it shows.
struct Flight {
  std::vector<Vec3> at;
  std::vector<Vec3> scale;
  std::vector<float> alpha;
  int shown = 0;
  bool operator==(const Flight&) const = default;
};

TEST_F(EffectPoolTest, AFlyingScoreUsedAgainFliesAsANewOneAndIsCountedOnce) {
  SceneObject* screen = scene.Create("screen");
  const Template fly = templates::FlyScore_link();
  EffectPool pool;
  std::vector<int> got;
  auto launch = [&](int score) {
    bool fresh = true;
    SceneObject* o = pool.Take(fly, screen, fresh);
    FlyScore_style* f = o->GetComponent<FlyScore_style>();
    f->parking = pool.parking();
    if (fresh)
      f->addEventListener(GameEvent::FLY_SCORE_END,
                          DataEventHandlerFunction::Free("got", [&got](CEvent& e) {
                            got.push_back(e.dataAs<FlyEvent>()->Score);
                          }));
    else
      f->Reuse();
    Random::Seed(5);  // the same draws for every flight
    f->init(score, {-1, -2, 0}, {0, 3.4f, 0}, Params::Make({{"maxTime", 1.2f}, {"delay", 0.1f}}));
    return std::make_pair(o, fresh);
  };
  auto follow = [&](SceneObject* o, int score) {
    Flight flight;
    const double start = Clock::Now();
    for (double t : {0.05, 0.4, 0.8, 1.1}) {
      RunUntil(start + t);
      flight.at.push_back(o->position());
      flight.scale.push_back(o->localScale());
      flight.alpha.push_back(o->GetComponent<FlyScore_style>()->alpha());
    }
    for (auto& pos : o->GetComponent<FlyScore_style>()->Txt->NumList) flight.shown += pos->visible;
    RunUntil(start + 2);
    EXPECT_FALSE(o->activeSelf()) << score << " is parked once it has landed";
    return flight;
  };

  auto [first, fresh1] = launch(60);
  EXPECT_TRUE(fresh1);
  const Flight a = follow(first, 60);
  EXPECT_EQ(pool.kept(), 1u);
  const size_t objects = screen->childCount();

  // Something made in between: the reused score must still sort and list as the newest.
  SceneObject* between = scene.Create("between", screen);
  auto [second, fresh2] = launch(40);
  EXPECT_FALSE(fresh2);
  EXPECT_EQ(second, first) << "the same tree, not a new one";
  EXPECT_GT(second->order(), between->order());
  EXPECT_EQ(screen->child(screen->childCount() - 1), second);
  const Flight b = follow(second, 40);
  EXPECT_EQ(b, a) << "placement, size and fading are those of a new score";
  EXPECT_EQ(got, (std::vector<int>{60, 40})) << "one arrival per flight";
  EXPECT_EQ(screen->childCount(), objects + 1) << "no second digit tree";

  // Without its pool the score is destroyed as before.
  auto [third, fresh3] = launch(20);
  EXPECT_FALSE(fresh3);
  pool = EffectPool();
  RunUntil(Clock::Now() + 2);
  EXPECT_EQ(screen->childCount(), objects + 1) << "only 'between' and what was there";
}

}  // namespace

namespace {

// One pooled effect: how the game launches it from a pool under the screen (the k-th time).
struct PooledCase {
  std::string name;
  std::function<void(EffectPool& pool, SceneObject* screen, int k)> launch;
  friend void PrintTo(const PooledCase& c, std::ostream* os) { *os << c.name; }
};

// Every object under the screen in tree order, active ones as a dump lists them, with placement,
// look and place in the draw order: what a new effect and a kept one used again must share. Kept
// objects must not show up at all, not even inactive.
std::string Picture(Scene& scene, SceneObject* screen) {
  std::vector<std::pair<const SceneObject*, std::string>> lines;
  std::function<void(SceneObject*, int)> walk = [&](SceneObject* o, int depth) {
    if (o->destroyPending()) return;
    std::ostringstream line;
    line << std::string(depth, ' ') << o->name() << std::fixed << std::setprecision(5);
    if (!o->activeSelf()) line << " inactive";
    const Vec3 p = o->position(), s = o->localScale();
    line << " at " << p.x << "," << p.y << " scale " << s.x << "," << s.y << "," << s.z << " turn "
         << o->rotation();
    if (const SpriteRenderer* r = o->renderer())
      line << " pic " << r->enabled << " " << r->sortingLayer << "/" << r->sortingOrder << " rgba "
           << r->color.r << "," << r->color.g << "," << r->color.b << "," << r->color.a << " x "
           << r->materialColor.a << " pivot " << r->sprite.pivot.x << "," << r->sprite.pivot.y;
    lines.push_back({o, line.str()});
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i), depth + 1);
  };
  walk(screen, 0);
  // Draw order: layer, order in the layer, depth, then creation order.
  std::vector<size_t> draw(lines.size());
  for (size_t i = 0; i < draw.size(); ++i) draw[i] = i;
  auto key = [&](size_t i) {
    const SceneObject* o = lines[i].first;
    const SpriteRenderer* r = o->renderer();
    return std::make_tuple(r ? scene.SortingLayerIndex(r->sortingLayer) : -1,
                           r ? r->sortingOrder : 0, -o->position().z, o->order());
  };
  std::sort(draw.begin(), draw.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
  std::string out;
  for (size_t rank = 0; rank < draw.size(); ++rank)
    out += lines[draw[rank]].second + " drawn " + std::to_string(rank) + "\n";
  return out;
}

class PooledEffectTest : public EffectsFixture, public ::testing::WithParamInterface<PooledCase> {
 protected:
  // Five launches, the second and third overlapping and the later ones taking kept objects, with
  // the screen's picture after each launch and every frame. Unpooled, each launch gets a new pool
  // (nothing kept).
  std::vector<std::string> Play(bool pooled, size_t& reused) {
    scene.SetSortingLayers({"Default", "Effect"});
    SceneObject* screen = scene.Create("screen");
    auto pool = std::make_unique<EffectPool>();
    std::vector<std::string> pictures;
    const size_t reused0 = EffectPool::counts().reused;
    const double start = Clock::Now();
    for (int k = 0; k < 5; ++k) {
      if (!pooled) pool = std::make_unique<EffectPool>();
      Random::Seed(11 + k);
      GetParam().launch(*pool, screen, k);
      // Before its first frame too: a dump can come between the launch and the start.
      pictures.push_back("launched\n" + Picture(scene, screen));
      const double until = Clock::Now() + (k == 1 ? 0.15 : 3.0);
      while (Clock::Now() + 1e-6 < until) {
        runner.Frame();
        pictures.push_back(std::to_string(Clock::Now() - start) + "\n" + Picture(scene, screen));
      }
    }
    reused = EffectPool::counts().reused - reused0;
    scene.Clear();
    return pictures;
  }
};

TEST_P(PooledEffectTest, AKeptEffectUsedAgainLooksAndListsAsANewOne) {
  size_t reusedUnpooled = 0, reusedPooled = 0;
  const std::vector<std::string> fresh = Play(false, reusedUnpooled);
  ResetAllState();
  Random::Seed(7);
  BaseEase::RegisterAll();
  const std::vector<std::string> kept = Play(true, reusedPooled);
  EXPECT_EQ(reusedUnpooled, 0u);
  EXPECT_GE(reusedPooled, 3u) << "the later launches take kept objects";
  ASSERT_EQ(kept.size(), fresh.size());
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], fresh[i]) << "picture " << i;
}

void LaunchComboTip(EffectPool& pool, SceneObject* screen, int k) {
  static const Template tip = templates::Comobtip_link();
  bool fresh = true;
  if (EffectTip* t = pool.Launch<EffectTip>(tip, screen, fresh)) t->init(2 + k * 7);
}

void LaunchFlyScore(EffectPool& pool, SceneObject* screen, int k) {
  static const Template fly = templates::FlyScore_link();
  bool fresh = true;
  FlyScore_style* f = pool.Launch<FlyScore_style>(fly, screen, fresh);
  ASSERT_NE(f, nullptr);
  // The landing is part of the picture: a landed score adds its value to the screen's name.
  if (fresh)
    f->addEventListener(
        GameEvent::FLY_SCORE_END, DataEventHandlerFunction::Free("got", [screen](CEvent& e) {
          screen->SetName(screen->name() + "+" + std::to_string(e.dataAs<FlyEvent>()->Score));
        }));
  f->init(10 * (k + 1), {-1.0f + k * 0.3f, -2, 0}, {0, 3.4f, 0},
          Params::Make({{"maxTime", 1.2f}, {"delay", 0.1f}}));
}

template <class Holder>
void LaunchBurst(const Template& burst, EffectPool& pool, SceneObject* screen, int k) {
  bool fresh = true;
  const Vec3 at{0.4f * k - 1, 0.2f * k, 0};
  ASSERT_NE(pool.Launch<Holder>(burst, screen, fresh, &at), nullptr);
}

void LaunchRemovalBurst(EffectPool& pool, SceneObject* screen, int k) {
  static const Template burst = templates::clearAnim_link();
  LaunchBurst<clearAnim>(burst, pool, screen, k);
}

void LaunchExplosion(EffectPool& pool, SceneObject* screen, int k) {
  static const Template burst = templates::RemoveExplision_link();
  LaunchBurst<RemoveExplision>(burst, pool, screen, k);
}

// As the game screen lights a hint: the ring in the effect layer, unturned.
void LaunchStarRing(EffectPool& pool, SceneObject* screen, int k) {
  static const Template ring = templates::StarRadius_link();
  bool fresh = true;
  const Vec3 at{0.5f * k - 1, -0.3f * k, 0};
  auto* effect = pool.Launch<Effect_StarRadius>(ring, screen, fresh, &at);
  ASSERT_NE(effect, nullptr);
  effect->gameObject().SetRotation(0);
  effect->gameObject().renderer()->sortingLayer = "Effect";
  effect->init();
}

INSTANTIATE_TEST_SUITE_P(Effects, PooledEffectTest,
                         ::testing::Values(PooledCase{"ComboTip", LaunchComboTip},
                                           PooledCase{"FlyScore", LaunchFlyScore},
                                           PooledCase{"RemovalBurst", LaunchRemovalBurst},
                                           PooledCase{"Explosion", LaunchExplosion},
                                           PooledCase{"StarRing", LaunchStarRing}),
                         [](const ::testing::TestParamInfo<PooledCase>& info) {
                           return info.param.name;
                         });

}  // namespace
