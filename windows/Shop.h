#pragma once
#include <string>

#include "display/GameButton.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The gem offer: download the maker's other game for gems, or close. Its buttons are bound only
// once the window is in. Slides in from the right and out to the right.
class Shop : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<GameButton> Close;
  engine::Ref<GameButton> Go;
  engine::Ref<engine::SceneObject> Msg;

  // Lays out the message and the captions, then opens the window.
  void init();
  // Escape closes the shop, as Close does.
  GameButton* EscapeButton() const override { return Close.get(); }
  // Fully in: binds Close and Go.
  void WindowsIn() override;
  // Go pressed: closes with "app".
  void DowmAppHandle();
  // Close pressed: closes with "close".
  void CloseHandle();
  // Fully out: the result goes to the opener only when it is the game screen.
  void WindowsOut(const std::string& Type) override;
};
