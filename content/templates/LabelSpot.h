#pragma once
#include "engine/core/Component.h"

namespace templates {

// Where a label made later on this object's parent goes: the label stands on this object,
// at most `width` design pixels wide, centred on it or (leftEdge) starting at it.
class LabelSpot : public engine::Component {
 public:
  float width = 0;
  bool leftEdge = false;
};

}  // namespace templates
