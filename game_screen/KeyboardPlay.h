#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class GameButton;
class GameControl;
class MainPage;
class WindowsBase;

// Play with the keyboard: arrow keys move a cursor over the board and Enter or Space taps the
// tile under it, H is Search, R is Refresh, Escape pauses; over an open window Tab (or the arrows)
// moves between its buttons, Enter presses one and Escape presses its close or resume button; on
// the other pages Tab and Enter reach the buttons and Escape goes back. A key presses a button or
// a tile as a touch on it would. The cursor is drawn from the first press of one of these keys on;
// other keys do nothing.
class KeyboardPlay : public engine::Component {
 public:
  // The cursor: a frame one tile in size, stretched round a button.
  engine::Template Cursor_link;
  // The scene controller whose page and windows the keys reach.
  engine::Ref<GameControl> Control;

  // Board cell under the cursor (column, row, from 1) and the button that has the focus.
  int cursorI = 1;
  int cursorJ = 1;
  bool boardCursor = false;
  engine::Ref<GameButton> focus;

  // The names of the keys the game answers to, as the window names them.
  static const std::vector<std::string>& KeyNames();
  // Whether the game answers to the key (one of KeyNames).
  static bool Knows(const std::string& key);

  void OnKeyDown(const std::string& key) override;
  // Places the cursor on the focus or the board cell, or hides it.
  void LateUpdate() override;

  // The open window nearest the front, or none.
  WindowsBase* TopWindow() const;
  // The active buttons of a window or page, in reading order (top to bottom, left to right).
  static std::vector<GameButton*> Buttons(engine::SceneObject& holder);
  // Presses and releases a button where it stands, as a tap on it would; a locked one is left.
  static void Click(GameButton& button);

 private:
  // The game screen when it is the page on show, else none.
  MainPage* Game() const;
  engine::SceneObject* Page() const;
  void BoardKey(MainPage& game, const std::string& key);
  // Tab, Enter and the arrows over a group of buttons.
  bool ButtonKey(engine::SceneObject& holder, const std::string& key);
  void TapCell(MainPage& game) const;
  engine::SceneObject* Cursor();
  // Lays the cursor's four sides round a w x h rectangle (world units) at its centre.
  static void Frame(engine::SceneObject& cursor, float w, float h);

  engine::Ref<engine::SceneObject> cursor_;
  engine::Ref<engine::SceneObject> focusHolder_;
};
