#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"

// The "New Record" badge. The game screen places, animates and removes it.
class newRecord : public engine::Component {
 public:
  engine::Template UFont_link;
  engine::Ref<engine::SceneObject> recordTxt;

  // Lays out the "New Record" label.
  void init();
};
