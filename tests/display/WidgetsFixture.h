#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "display/GameScoreScript.h"
#include "display/Num.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/driver/HeadlessRunner.h"

// A scene run in exact 10 ms frames, with small stand-in templates whose objects carry names
// a test can read back (glyph "A", digit "score7"), so layouts are checked without pictures.
class WidgetsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    engine::Random::Seed(7);
  }

  // An object of that name with an empty picture.
  static engine::Template Named(const std::string& name) {
    return engine::Template(name, [name](engine::Scene& s, engine::SceneObject* parent) {
      engine::SceneObject* o = s.Create(name, parent);
      o->AddRenderer();
      return o;
    });
  }

  static std::vector<engine::Template> Digits(const std::string& prefix) {
    std::vector<engine::Template> out;
    for (int d = 0; d < 10; ++d) out.push_back(Named(prefix + std::to_string(d)));
    return out;
  }

  // One digit position whose score digits are "score0".."score9", gem digits "gem0".."gem9".
  static engine::Template NumTemplate() {
    return engine::Template("num", [](engine::Scene& s, engine::SceneObject* parent) {
      engine::SceneObject* o = s.Create("num", parent);
      Num* n = o->AddComponent<Num>();
      n->ScoreNum = Digits("score");
      n->GemNum = Digits("gem");
      return o;
    });
  }

  // A counter at a world place, set up like a template would, before its init.
  GameScoreScript* MakeCounter(engine::Vec3 at, int wei = 5, const std::string& align = "center",
                               bool showAll = false) {
    engine::SceneObject* o = scene.Create("counter");
    o->SetPosition(at);
    GameScoreScript* c = o->AddComponent<GameScoreScript>();
    c->num = NumTemplate();
    c->Name = "ScoreNum";
    c->wei = wei;
    c->align = align;
    c->showAll = showAll;
    return c;
  }

  struct ShownDigit {
    std::string name;
    float x, y;
  };
  // The digit objects of a counter that are not parked, left to right.
  static std::vector<ShownDigit> Shown(const GameScoreScript& counter) {
    std::vector<ShownDigit> out;
    for (auto& ref : counter.NumList)
      for (auto& digit : ref->NumberArray)
        if (digit->position().y != Num::kParkedY)
          out.push_back({digit->name(), digit->position().x, digit->position().y});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.x < b.x; });
    return out;
  }

  engine::Scene scene;
  engine::HeadlessRunner runner{scene, 0.01};
};
