/*
 * Builds a dialog from row descriptions and closes it on the first answer. While init makes the
 * rows, init_y is the running depth of the column; the finished rows are then shifted together
 * before the base class starts the opening animation. DoButtonHandle gives the pressed row's name
 * to Hide.
 */
#include "windows/Popup.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "windows/PopupRow.h"

void Popup::init(const std::vector<poppara>& popAry) {
  ObjAry.clear();
  init_y = 0;
  // Rows hang from the page's position; a popup made without a parent uses its own.
  engine::SceneObject* parent = gameObject().parent();
  const engine::Vec3 origin = parent ? parent->position() : gameObject().position();
  for (const poppara& d : popAry) {
    const engine::Template* link = nullptr;
    switch (d.type) {
      case 0:
        link = &wintop_link;
        break;
      case 1:
        link = &wintopMess_link;
        break;
      case 2:
        link = &wincenterbutton_link;
        break;
      case 3:
        link = &winButtomButton_link;
        break;
      case 4:
        link = &winImageload_link;
        break;
      default:
        // An unknown kind is skipped and takes up no height.
        continue;
    }
    engine::SceneObject* o = link->Instantiate(&gameObject());
    PopupRow* row = o ? o->GetComponent<PopupRow>() : nullptr;
    if (!row) continue;
    // 100 design pixels make one world unit. Rows of 42, 40 and 40 start 0, 0.42 and 0.82 below
    // the origin.
    o->SetPosition({origin.x, origin.y - init_y / 100, origin.z});
    init_y += row->height;
    engine::Params para;
    if (d.type != 4) para.Set("title_id", d.title_id);
    if (d.type == 1 || d.type == 2 || d.type == 3) para.Set("ButtonName", d.ButtonName);
    if (d.type >= 2) row->Popup_Root = this;
    row->init(para);
    ObjAry.push_back(row);
  }
  // Half the column's height, rounded up to a whole world unit.
  const float lift = std::ceil(init_y * 0.5f / 100);
  // Those three rows total 122 pixels, half of which is 0.61 units, so lift is 1. Moving 1.1 left
  // puts the rows' pieces back on the origin's centre line.
  for (const engine::Ref<PopupRow>& ref : ObjAry) {
    if (PopupRow* row = ref.get()) {
      engine::Vec3 p = row->gameObject().position();
      row->gameObject().SetPosition({p.x - 1.1f, p.y + lift, p.z});
    }
  }
  WindowsBase::init();
}

void Popup::DoButtonHandle(const std::string& Name) {
  // One answer per popup: presses while it shrinks are not a second answer.
  if (closing_) return;
  closing_ = true;
  Hide(Name);
}

void Popup::Dispose() {
  for (const engine::Ref<PopupRow>& ref : ObjAry)
    if (PopupRow* row = ref.get()) row->Dispose();
  ObjAry.clear();
  WindowsBase::Dispose();
}

GameButton* Popup::EscapeButton() const {
  // The first bottom row wins; a popup without one gives Escape nothing to press.
  for (const engine::Ref<PopupRow>& ref : ObjAry)
    if (auto* row = dynamic_cast<winButtomButton*>(ref.get())) return row->ButtonBG.get();
  return nullptr;
}
