#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "display/BaseEase.h"
#include "display/CoordinateSystem.h"
#include "display/GameScoreScript.h"
#include "display/Num.h"
#include "display/ScreenAdaptation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/tween/Easing.h"
#include "events/IntervalTimer.h"

// A scene run in exact 10 ms frames with the engine's global state reset, and small stand-in
// templates (named objects with empty pictures) so effects are checked without artwork.
class EffectsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(7);
    BaseEase::RegisterAll();
  }

  // An object of that name with an empty picture, carrying component C.
  template <class C>
  static engine::Template WithComponent(const std::string& name) {
    return engine::Template(name, [name](engine::Scene& s, engine::SceneObject* parent) {
      engine::SceneObject* o = s.Create(name, parent);
      o->AddRenderer();
      o->AddComponent<C>();
      return o;
    });
  }

  // A five-digit counter under parent whose digit objects are named "d0".."d9".
  static GameScoreScript* MakeCounter(engine::SceneObject* parent) {
    engine::SceneObject* o = parent->scene().Create("Txt", parent);
    GameScoreScript* c = o->AddComponent<GameScoreScript>();
    c->num = engine::Template("num", [](engine::Scene& s, engine::SceneObject* p) {
      engine::SceneObject* n = s.Create("num", p);
      Num* num = n->AddComponent<Num>();
      for (int d = 0; d < 10; ++d) {
        const std::string name = "d" + std::to_string(d);
        num->ScoreNum.push_back(
            engine::Template(name, [name](engine::Scene& s2, engine::SceneObject* p2) {
              engine::SceneObject* digit = s2.Create(name, p2);
              digit->AddRenderer();
              return digit;
            }));
      }
      return n;
    });
    c->Name = "ScoreNum";
    c->wei = 5;
    return c;
  }

  // The digits a counter shows (those sitting on their position), left to right, as text.
  static std::string Shown(const GameScoreScript& counter) {
    std::vector<std::pair<float, char>> digits;
    for (auto& pos : counter.NumList) {
      const engine::Vec3 at = pos->gameObject().position();
      for (auto& d : pos->NumberArray)
        if (std::fabs(d->position().y - at.y) < 1e-4f && std::fabs(d->position().x - at.x) < 1e-4f)
          digits.push_back({d->position().x, d->name()[1]});
    }
    std::sort(digits.begin(), digits.end());
    std::string out;
    for (auto& [x, c] : digits) out += c;
    return out;
  }

  // Runs frames until the engine clock reaches t (within a microsecond).
  void RunUntil(double t) {
    while (engine::Clock::Now() + 1e-6 < t) runner.Frame();
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
};
