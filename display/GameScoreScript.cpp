/*
 * Shows an integer as a row of digit objects and changes it either at once or through an effect
 * object. setNumber does the drawing: it settles the number of positions and their scale, picks
 * digits from the units upward, then places the shown ones with getpositionX. TweenToNumber
 * creates the effect on first use and passes changes to it, while ReInit sets a value without
 * animation.
 */
#include "display/GameScoreScript.h"

#include <algorithm>
#include <cmath>

#include "display/ChangeTweenNum.h"
#include "display/Num.h"
#include "display/SaleTweenNum.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void GameScoreScript::init() {
  for (int i = 0; i < wei; ++i) AddPosition();
  setNumber(crrrentScore);
}

bool GameScoreScript::AddPosition() {
  engine::SceneObject* position = num.Instantiate(&gameObject());
  Num* digit = position ? position->GetComponent<Num>() : nullptr;
  // An object without a Num cannot serve as a digit, so it is destroyed; the false result also
  // ends the growing loop in setNumber.
  if (!digit) {
    if (position) position->Destroy();
    return false;
  }
  digit->init(Name, showAll, Sale, SortName, SortId);
  NumList.push_back(digit);
  return true;
}

// Before init the list is empty, so nothing is drawn, but the score is stored and init shows it
// later.
void GameScoreScript::setNumber(int score) {
  int digits = 1;
  for (int rest = score; rest >= 10; rest /= 10) ++digits;
  // Positions for every digit of the value: a counter made too short would drop the top ones.
  while (static_cast<int>(NumList.size()) < digits && !NumList.empty() && AddPosition()) {
  }
  std::vector<Num*> positions;
  for (auto& ref : NumList) positions.push_back(ref.get());
  // A falling value first clears every position, because the digit loop keeps writing to visible
  // ones: going from 100 to 99 would otherwise leave a 0 in the hundreds.
  if (score < crrrentScore)
    for (Num* p : positions)
      if (p) p->Reset();
  crrrentScore = score;
  int count = static_cast<int>(positions.size());
  // Wider than maxWidth, the digits are drawn smaller. The scale comes first and parks the hidden
  // digits again, so the scaling never brings them back into view.
  const int wide = showAll ? count : std::min(digits, count);
  // Eight digits 0.5 apart need 4 units, so a maxWidth of 3 gives a scale of 0.75.
  const float fit = maxWidth > 0 && wide * numWidth > maxWidth ? maxWidth / (wide * numWidth) : 1;
  for (Num* position : positions) {
    if (!position || position->gameObject().localScale().x == fit) continue;
    position->gameObject().SetLocalScale({fit, fit, 1});
    for (int d = 0; d < 10; ++d)
      if (!position->visible || d != position->currentNum) position->setNumGone(d);
  }
  int n = 0;
  for (int k = 0; k < count; ++k) {
    Num* position = positions[k];
    if (!position) break;
    if (k == 0) {
      position->setNum(score % 10);
      n = 1;
      continue;
    }
    // Doubles rather than 32-bit floats: the same digits, without losing any above 2^24.
    double power = std::pow(10.0, k);
    // For 305 at k = 1 this is 30 mod 10 = 0; since 305 is above 99, the zero lies inside the
    // number and is shown. At k = 3 it would be a leading zero.
    int d = static_cast<int>(std::fmod(std::floor(score / power), 10.0));
    if (d > 0 || (score != 0 && position->visible)) {
      position->setNum(d);
      ++n;
    } else if (score > power * 10 - 1) {
      position->setNum(0);
      ++n;
    } else if (showAll) {
      n = count;
      break;
    } else if (!position->visible) {
      break;
    } else {
      position->setNum(-1);
    }
  }
  if (showAll) n = count;

  engine::Vec3 at = gameObject().position();
  for (int p = 0; p < n; ++p)
    if (Num* position = positions[p])
      position->gameObject().SetPosition({at.x + fit * getpositionX(p, n), at.y, 0});
}

// Offsets fall as p grows because the units stand rightmost. Centred with numWidth 0.5, three
// digits stand at 0.5, 0 and -0.5, four at 0.75, 0.25, -0.25 and -0.75.
float GameScoreScript::getpositionX(int p, int weiNum) const {
  float w = numWidth;
  if (align == "left") return w * (weiNum - 1 - p) + w * 0.5f;
  if (align == "right") return -w * 0.5f - w * p;
  float half = static_cast<float>(weiNum / 2);
  if (weiNum % 2 == 1) return (half - p) * w;
  return (half - p) * w - w * 0.5f;
}

void GameScoreScript::TweenToNumber(int score, const engine::ParamsPtr& Value) {
  NumEffect* effect = NumTween.get();
  if (!effect) {
    engine::SceneObject* made = Effect_Link.Instantiate(&gameObject());
    effect = made ? made->GetComponent<NumEffect>() : nullptr;
    if (!effect) return;
    NumTween = effect;
    auto* change = dynamic_cast<ChangeTweenNum*>(effect);
    auto* sale = dynamic_cast<SaleTweenNum*>(effect);
    if (effect->Name == "ChangeTweenNum" && change) {
      auto table = engine::Params::Make();
      if (Value) {
        table->Set("Callback", Value->Get("callback"));
        table->Set("CallbackTarget", Value->Get("callbackTarget"));
      }
      change->init(this, crrrentScore, table);
    } else if (effect->Name == "SaleTweenNum" && sale) {
      auto table = engine::Params::Make();
      if (Value && Value->Has("SaleDelay")) table->Set("SaleDelay", Value->Get("SaleDelay"));
      sale->init(this, crrrentScore, table);
    } else {
      engine::Log::Write("eroor=====init=========================");
    }
  }

  // init and Change are not virtual, so the effect is cast to its own kind; a call through
  // NumEffect would run the base versions.
  auto* change = dynamic_cast<ChangeTweenNum*>(effect);
  auto* sale = dynamic_cast<SaleTweenNum*>(effect);
  if (effect->Name == "ChangeTweenNum" && change) {
    auto table = engine::Params::Make({{"Score", score}});
    if (Value) {
      table->Set("add", Value->Get("addNum"));
      // Passed on only when given, so the delay of an earlier change stays in force.
      if (Value->Has("delay")) table->Set("delay", Value->Get("delay"));
    }
    change->Change(table);
  } else if (effect->Name == "SaleTweenNum" && sale) {
    sale->Change(engine::Params::Make({{"Score", score}}));
  } else {
    engine::Log::Write("eroor=====cahnge=========================");
  }
}

void GameScoreScript::ReInit(int InitScore) {
  NumEffect* effect = NumTween.get();
  if (auto* change = dynamic_cast<ChangeTweenNum*>(effect);
      change && effect->Name == "ChangeTweenNum") {
    // The effect has to drop its remaining count itself, or later steps would move the value on
    // from InitScore.
    change->reInit(InitScore);
    return;
  }
  if (effect) effect->score = InitScore;
  setNumber(InitScore);
}

void GameScoreScript::Dispose() {
  if (NumEffect* effect = NumTween.get()) effect->Dispose();
  gameObject().Destroy();
}
