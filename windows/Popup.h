#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "windows/WindowsBase.h"
#include "windows/poppara.h"

class PopupRow;

// The general dialog: a column of rows stacked top to bottom from row descriptions, centred on
// the page, growing in and shrinking out. A button row closes it and its name reaches the page
// (PopUpCloseHandle) once it is fully out.
class Popup : public WindowsBase {
 public:
  // One template per row kind, in kind order.
  engine::Template wintop_link, wintopMess_link, wincenterbutton_link, winButtomButton_link,
      winImageload_link;
  int window_width = 220;  // not read: the layout uses the fixed offset of 1.1
  int window_height = 0;   // not used
  float init_x = 0;        // not used
  // Height of the rows laid out so far, in design pixels.
  float init_y = 0;
  // The rows, in the order of the descriptions.
  std::vector<engine::Ref<PopupRow>> ObjAry;

  // Lays the rows out, centres the column and opens the popup.
  void init(const std::vector<poppara>& popAry);
  // A button row was released: closes with its name (once; later presses do nothing).
  void DoButtonHandle(const std::string& Name);
  // Disposes every row, then the base Dispose.
  void Dispose() override;
  // The bottom "close" row, pressed by Escape.
  GameButton* EscapeButton() const override;

  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
};
