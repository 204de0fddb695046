#pragma once
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The "No More Link" notice: grows in, shows for 0.8 s, shrinks and tells the game screen.
class NoMoreLink : public WindowsBase {
 public:
  engine::Ref<engine::SceneObject> NoMoreTxt;
  engine::Template UFont_link;

  // Lays out the notice and opens it; Game must be set.
  void init();
  // Fully in: closes by itself 0.8 s later.
  void WindowsIn() override;
};
