#pragma once
#include <string>
#include <vector>

#include "display/GameButton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"

class Popup;

// What the five row kinds of a popup share: their height and their disposal. A row's object is
// placed at its top-left corner; its pieces sit 1.1 world units to the right, on the centre.
class PopupRow : public engine::Component {
 public:
  // The row's height in design pixels.
  float height = 0;
  // The popup of a button or picture row (none for the others).
  engine::Ref<Popup> Popup_Root;

  // Sets the row up from the table ("title_id", "ButtonName").
  virtual void init(const engine::Params& para) = 0;
  // Clears the row's links and destroys its object.
  virtual void Dispose();

 protected:
  // An instance of pictures[title_id] under the row, dy world units below the row's top, on the
  // centre; none (and a log line) when title_id lies outside the list.
  engine::SceneObject* Caption(const std::vector<engine::Template>& pictures, int title_id,
                               float dy, const char* rowName);
};

// The title row (kind 0), 42 high.
class wintop : public PopupRow {
 public:
  wintop() { height = 42; }
  std::vector<engine::Template> title;
  void init(const engine::Params& para) override;
};

// The message row (kind 1), 40 high.
class wintopMess : public PopupRow {
 public:
  wintopMess() { height = 40; }
  std::vector<engine::Template> message;
  void init(const engine::Params& para) override;
};

// The wide button row (kind 2), 35 high: its release closes the popup with ButtonName.
class wincenterbutton : public PopupRow {
 public:
  wincenterbutton() { height = 35; }
  std::vector<engine::Template> title;
  engine::Ref<GameButton> ButtonBG;
  std::string ButtonName;
  void init(const engine::Params& para) override;
  void ButtonHandle();
};

// The bottom button row (kind 3), 40 high: its release closes the popup with ButtonName.
class winButtomButton : public PopupRow {
 public:
  winButtomButton() { height = 40; }
  std::string ButtonName;
  std::vector<engine::Template> title;
  engine::Ref<GameButton> ButtonBG;
  void init(const engine::Params& para) override;
  void ButtonHandle();
};
