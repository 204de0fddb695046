#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

// One digit position of a counter: ten digit objects, at most one of them on the position, the
// others parked far outside the view.
class Num : public engine::Component {
 public:
  // World y of a digit object that is not shown.
  static constexpr float kParkedY = 1000;

  std::vector<engine::Template> ScoreNum;
  std::vector<engine::Template> GemNum;
  std::string NumName;
  int currentNum = 0;
  std::vector<engine::Ref<engine::SceneObject>> NumberArray;
  bool show = false;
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
