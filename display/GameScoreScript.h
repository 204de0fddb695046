#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Value.h"

class Num;
class NumEffect;

// A counter: a non-negative integer as a row of digit positions (index 0 = units), aligned
// left, right or centred on the counter, with leading zeros hidden or, with showAll, shown. A
// change can be animated by a number effect made from Effect_Link on the first TweenToNumber.
class GameScoreScript : public engine::Component {
 public:
  engine::Template num;
  engine::Template Effect_Link;
  std::string Name;
  int wei = 0;
  std::string SortName;
  int SortId = 0;
  bool showAll = false;
  std::string align = "center";
  float numWidth = 0.5f;
  float Sale = 1;
  std::vector<engine::Ref<Num>> NumList;
  int crrrentScore = 0;
  engine::Ref<NumEffect> NumTween;

  // Creates the wei digit positions and shows crrrentScore; called once per counter.
  void init();
  // Shows score at once.
  void setNumber(int score);
  // The x offset of digit position p from the counter when weiNum positions are shown.
  float getpositionX(int p, int weiNum) const;
  // Animated change through the number effect: a change counter adds score, a sale counter
  // shows score and pulses. Keys of Value: "addNum", "delay", "callback", "callbackTarget",
  // "SaleDelay".
  void TweenToNumber(int score, const engine::ParamsPtr& Value = nullptr);
  // Shows InitScore at once, dropping whatever a change counter had left to count.
  void ReInit(int InitScore);
  // Ends the number effect and destroys the counter (at the end of the frame).
  void Dispose();
};
