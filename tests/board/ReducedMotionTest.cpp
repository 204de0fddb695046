/*
 * Checks the sparkle effects of links and hints against the reduced motion setting, and how often
 * the hint lights things up. The scene is sampled after each 10 ms frame, so an effect is found by
 * looking for live components and not by asking the code that made it.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "PlayLoopFixture.h"
#include "common/SettingOn.h"
#include "content/anim/SparkleBurst.h"
#include "display/Motion.h"
#include "effects/Effect_StarRadius.h"
#include "effects/Star_Small.h"

namespace {

// Two pairs to link, then one left for the hint.
const std::vector<std::string> kBoard = {"aabb", "cc.."};

class ReducedMotion : public PlayLoopFixture {
 protected:
  template <class T>
  std::vector<T*> Alive() {
    // Searches the whole scene from its roots. Objects already marked for destruction are dropped,
    // since they can still be found there for a while.
    std::vector<T*> out;
    for (size_t k = 0; k < scene.rootCount(); ++k) scene.root(k)->GetComponentsInChildren(out);
    std::erase_if(out, [](T* c) { return c->gameObject().destroyPending(); });
    return out;
  }
  // Most bursts and star rings alive at once while the seconds run.
  void Watch(double seconds, int& bursts, int& rings) {
    const double end = engine::Clock::Now() + seconds;
    while (engine::Clock::Now() < end) {
      runner.Frame();
      bursts = std::max(bursts, static_cast<int>(Alive<anim::SparkleBurst>().size()));
      rings = std::max(rings, static_cast<int>(Alive<Effect_StarRadius>().size()));
    }
  }
  void LinkBothPairsAndSearch(int& bursts, int& rings) {
    Lay(kBoard);
    GameConfig::GEMNUM = 5;
    Tap(1, 1);
    Tap(2, 1);
    // Half a second outlasts the 0.2 s line, so the next taps are not ignored.
    Watch(0.5, bursts, rings);
    Tap(3, 1);
    Tap(4, 1);
    Watch(0.5, bursts, rings);
    page->play.SearchHandle();
    ASSERT_TRUE(page->play._isHint);
    Watch(2, bursts, rings);
  }
};

TEST_F(ReducedMotion, LinksAndTheHintMakeNoSparkleBurstOrStarRing) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    // The setting is held by this object and ends with it, at the end of each pass.
    std::optional<SettingOn> on;
    if (reduced) on.emplace(Motion::kSetting);
    int bursts = 0, rings = 0;
    LinkBothPairsAndSearch(bursts, rings);
    EXPECT_EQ(bursts > 0, !reduced);
    EXPECT_EQ(rings > 0, !reduced);
    EXPECT_TRUE(TileAt(1, 2)->Selected()) << "the hint still shows on its tiles";
    EXPECT_TRUE(TileAt(2, 2)->Selected());
    // Six tiles less two linked pairs: only the c's are left for the hint.
    EXPECT_EQ(page->play.endCount, 2);
  }
}

TEST_F(ReducedMotion, TheHintLightsNothingMoreThanThreeTimesASecond) {
  Lay(kBoard);
  GameConfig::GEMNUM = 5;
  page->play.SearchHandle();
  // For each lit thing (a star of the ring, a tile's highlight), the times it came on.
  std::map<const engine::SceneObject*, bool> lit;
  std::map<const engine::SceneObject*, std::vector<double>> onAt;
  auto see = [&](const engine::SceneObject* o, bool now) {
    // Notes only the change from dark to lit. A thing not seen before counts as dark, so its first
    // lighting is noted too.
    if (now && !lit[o]) onAt[o].push_back(engine::Clock::Now());
    lit[o] = now;
  };
  // 300 frames of 10 ms make 3 seconds.
  for (int f = 0; f < 300; ++f) {
    runner.Frame();
    for (Star_Small* s : Alive<Star_Small>()) {
      const engine::SpriteRenderer* r = s->gameObject().renderer();
      see(&s->gameObject(), r && r->materialColor.a > 0.3f);
    }
    for (Tile* t : page->play.Tiles())
      if (engine::SceneObject* look = t->SelectedLook.get()) see(look, look->activeSelf());
  }
  // The hint's two tile highlights make at most two entries, so a third shows that stars were seen
  // as well.
  ASSERT_GT(onAt.size(), 2u) << "the ring's stars and the highlights were seen";
  for (const auto& [object, times] : onAt)
    for (size_t k = 1; k < times.size(); ++k)
      EXPECT_GE(times[k] - times[k - 1], 1.0 / 3) << object->name();
}

}  // namespace
