/*
 * Writes the saved level and score into the window and turns each button into a result string for
 * Hide. The buttons are bound only in WindowsIn, so a press while the window is still growing
 * reaches no handler.
 */
#include "windows/ContinueWin.h"

void ContinueWin::init(int level, int score) {
  IOType = 1;
  AddLabel(UFont_link, Msg.get(), 1,
           "Level " + std::to_string(level) + "   Score " + std::to_string(score), "win", 2, 0.8f);
  AddLabel(UFont_link, Continue ? Continue->sceneObject() : nullptr, 0, "Continue", "win", 2);
  AddLabel(UFont_link, NewGame ? NewGame->sceneObject() : nullptr, 0, "New game", "win", 2);
  WindowsBase::init();
}

void ContinueWin::WindowsIn() {
  Bind(Continue, &ContinueWin::ContinueHandle);
  Bind(NewGame, &ContinueWin::NewGameHandle);
}

void ContinueWin::ContinueHandle() {
  PlayButtonSound();
  Hide("continue");
}

void ContinueWin::NewGameHandle() {
  PlayButtonSound();
  Hide("new");
}
