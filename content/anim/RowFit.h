#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace anim {

// A row of buttons on a bar that closes up when some of them are hidden: the shown ones stand
// `spacing` apart round the row's middle, and with at most `fewUpTo` of them shown the short bar
// replaces the long one.
class RowFit : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> items;
  engine::Ref<engine::SceneObject> longBar, shortBar;
  float spacing = 1;  // world units between neighbours' centres
  int fewUpTo = 2;

  void LateUpdate() override;

 private:
  int shown_ = -1;
};

}  // namespace anim
