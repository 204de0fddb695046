#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class Num;
class NumEffect;

// A counter: a non-negative integer as a row of digit positions (index 0 = units), aligned
// left, right or centred on the counter, with leading zeros hidden or, with showAll, shown. A
// change can be animated by a number effect made from Effect_Link on the first TweenToNumber.
class GameScoreScript : public engine::Component {
 public:
  // Template of one digit position (a Num).
  engine::Template num;
  // Template of the number effect (a ChangeTweenNum or a SaleTweenNum).
  engine::Template Effect_Link;
  // "ScoreNum" or "GemNum", passed to every position.
  std::string Name;
  // Number of digit positions made by init; a value of more digits gets more, so every digit
  // shows.
  int wei = 0;
  // Sorting layer of the digits; empty keeps the templates'.
  std::string SortName;
  // Sorting order of the digits when SortName is set.
  int SortId = 0;
  // Show all wei positions, leading zeros included.
  bool showAll = false;
  // "left", "right", anything else centres.
  std::string align = "center";
  // Distance between two digit centres in world units.
  float numWidth = 0.5f;
  // Scale of each digit picture.
  float Sale = 1;
  // The widest the shown digits may stand, in world units (0: no limit); a number of more
  // digits is drawn smaller to stay within it.
  float maxWidth = 0;
  // The digit positions made by init, index 0 = units.
  std::vector<engine::Ref<Num>> NumList;
  // The value shown.
  int crrrentScore = 0;
  // The number effect, made on the first TweenToNumber.
  engine::Ref<NumEffect> NumTween;

  // Creates the wei digit positions and shows crrrentScore; called once per counter.
  void init();
  // Adds a digit position above the others; false when none could be made.
  bool AddPosition();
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
