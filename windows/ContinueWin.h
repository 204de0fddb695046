#pragma once
#include "display/GameButton.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The offer, over the menu at start-up, to go on with the level a killed or quit game left:
// Continue takes it, New game declines it. Grows in and out like the pause window.
class ContinueWin : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<GameButton> Continue;
  engine::Ref<GameButton> NewGame;
  engine::Ref<engine::SceneObject> Msg;

  // Lays out the level and score of the saved game and the captions, then opens the window.
  void init(int level, int score);
  // Escape declines, as New game does.
  GameButton* EscapeButton() const override { return NewGame.get(); }
  // Fully in: binds the buttons.
  void WindowsIn() override;
  // Continue pressed: closes with "continue".
  void ContinueHandle();
  // New game pressed: closes with "new".
  void NewGameHandle();
};
