#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

// One digit position of a counter: ten digit objects, at most one of them on the position, the
// others parked far outside the view.
class Num : public engine::Component {
 public:
  // World y of a digit object that is not shown.
  static constexpr float kParkedY = 1000;

  // Digit pictures 0..9 of the score style.
  std::vector<engine::Template> ScoreNum;
  // Digit pictures 0..9 of the gem style.
  std::vector<engine::Template> GemNum;
  // "ScoreNum" or "GemNum": the set init uses.
  std::string NumName;
  // The digit shown or last shown.
  int currentNum = 0;
  // The ten digit objects made by init, index = digit.
  std::vector<engine::Ref<engine::SceneObject>> NumberArray;
  // The position shows 0 after init and Reset (counters with leading zeros).
  bool show = false;
  // A digit is shown at this position now.
  bool visible = false;

  // Chooses the digit set ("ScoreNum" or "GemNum") and creates the ten digit objects at scale
  // size; with show set the position starts showing 0.
  void init(const std::string& type, bool show, float size, const std::string& sortName = "",
            int sortid = 0);
  // The template of digit index of the chosen set, or null for an unknown set.
  const engine::Template* getQuoteObj(int index) const;
  // Shows digit tmp (0..9); -1 hides the position.
  void setNum(int tmp);
  // Back to the start: nothing shown, or 0 when show is set.
  void Reset();
  // Moves digit object tmp onto the position.
  void setNumShow(int tmp);
  // Parks digit object tmp.
  void setNumGone(int tmp);
};
