#pragma once
#include <string>

#include "content/art/ArtLibrary.h"
#include "engine/core/Template.h"

namespace templates {

// What a screen chooses for one of its counters.
struct CounterSetup {
  std::string objectName = "Counter";
  std::string Name = "ScoreNum";  // the digit set: "ScoreNum" or "GemNum"
  std::string pictures;           // another set's pictures for them ("PopNum"), or none
  int wei = 6;
  std::string align = "center";
  bool showAll = false;
  float Sale = 1;
  float numWidth = 0;  // 0: the digit set's advance times Sale
  // A number of more digits than this is drawn smaller, as wide as this many (0: no limit).
  int fitDigits = 0;
  std::string SortName;
  int SortId = 0;
};

// The number effect that counts a counter up in steps.
engine::Template ChangeTweenNumTemplate();
// The number effect that shows the new value at once and pulses the counter.
engine::Template SaleTweenNumTemplate();
// A counter without a number effect, for numbers that are only set. The owner places it and
// calls its init once.
engine::Template CounterTemplate(const art::ArtSet& art, const CounterSetup& setup);
engine::Template CounterTemplate(const CounterSetup& setup);
// A counter whose TweenToNumber counts up (score and bonus counters).
engine::Template ChangeCounterTemplate(const art::ArtSet& art, const CounterSetup& setup);
engine::Template ChangeCounterTemplate(const CounterSetup& setup);
// A counter whose TweenToNumber shows the value and pulses (gem counters).
engine::Template SaleCounterTemplate(const art::ArtSet& art, const CounterSetup& setup);
engine::Template SaleCounterTemplate(const CounterSetup& setup);

}  // namespace templates
