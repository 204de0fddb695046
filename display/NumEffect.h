#pragma once
#include <string>

#include "display/Sprite.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

class GameScoreScript;

// The base of the number effects that animate a counter's change of value. The counter tells
// the kinds apart by Name.
class NumEffect : public Sprite {
 public:
  NumEffect() { Name = "NumEffect"; }

  // The counter it drives.
  engine::Ref<GameScoreScript> Target;
  // The value it shows.
  int score = 0;
  // The kind: "NumEffect", "ChangeTweenNum" or "SaleTweenNum".
  std::string Name;

  // Stores the counter it drives and the value shown now.
  void init(GameScoreScript* Target, int score, const engine::ParamsPtr& Value);
  // Forgets the value: score = 0.
  void reInit();
  // Shows score on the counter at once.
  void ShowScore();
  // Does nothing here; each kind declares its own.
  void Change(const engine::ParamsPtr& Value) {}
  // Does nothing here; each kind declares its own.
  void reInit(int initScore) {}

  static const engine::MethodTable& Methods();
  const engine::MethodTable* methodTable() const override { return &Methods(); }
};
