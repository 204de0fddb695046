/*
 * Builds ten digit objects for one counter position and shows a digit by moving it, not by
 * switching it on or off. The shown digit sits at the component's world position; the others share
 * its x and z but wait at y kParkedY. init must run first, since the other methods work on the
 * list it fills. currentNum and visible record what is on the position, so a change has to park
 * only that one digit.
 */
#include "display/Num.h"

void Num::init(const std::string& type, bool show, float size, const std::string& sortName,
               int sortid) {
  NumName = type;
  this->show = show;
  engine::Vec3 at = gameObject().position();
  for (int d = 0; d < 10; ++d) {
    const engine::Template* quote = getQuoteObj(d);
    engine::SceneObject* digit =
        quote ? quote->Instantiate(&gameObject(), {at.x, at.y, 0}) : nullptr;
    if (digit) {
      digit->SetRotation(0);
      engine::Vec3 s = digit->localScale();
      digit->SetLocalScale({size, size, s.z});
      if (!sortName.empty() && digit->renderer()) {
        digit->renderer()->sortingLayer = sortName;
        digit->renderer()->sortingOrder = sortid;
      }
    }
    // Stored even when null, so that the index stays equal to the digit; the move methods skip
    // null entries.
    NumberArray.push_back(digit);
    // The object was created on the position, so the starting digit needs no move.
    if (show && d == currentNum) {
      visible = true;
    } else {
      setNumGone(d);
    }
  }
}

const engine::Template* Num::getQuoteObj(int index) const {
  const std::vector<engine::Template>* set = NumName == "ScoreNum" ? &ScoreNum
                                             : NumName == "GemNum" ? &GemNum
                                                                   : nullptr;
  // A set with fewer than ten pictures gives null for the missing digits instead of reading past
  // its end.
  if (!set || index < 0 || index >= static_cast<int>(set->size())) return nullptr;
  return &(*set)[index];
}

void Num::setNum(int tmp) {
  // Parked before the new digit is placed and while currentNum still names the old one; setting
  // the same digit again thus parks it and brings it back.
  if (visible) setNumGone(currentNum);
  if (tmp < 0) {
    visible = false;
    return;
  }
  setNumShow(tmp);
  currentNum = tmp;
  visible = true;
}

void Num::Reset() {
  visible = false;
  currentNum = 0;
  // Goes through the whole list, so the result does not depend on currentNum or visible.
  for (int d = 0; d < static_cast<int>(NumberArray.size()); ++d) {
    if (show && d == 0) {
      setNumShow(0);
      visible = true;
    } else {
      setNumGone(d);
    }
  }
}

void Num::setNumShow(int tmp) {
  if (tmp < 0 || tmp >= static_cast<int>(NumberArray.size())) return;
  if (engine::SceneObject* digit = NumberArray[tmp].get())
    digit->SetPosition(gameObject().position());
}

void Num::setNumGone(int tmp) {
  if (tmp < 0 || tmp >= static_cast<int>(NumberArray.size())) return;
  if (engine::SceneObject* digit = NumberArray[tmp].get()) {
    engine::Vec3 at = gameObject().position();
    digit->SetPosition({at.x, kParkedY, at.z});
  }
}
