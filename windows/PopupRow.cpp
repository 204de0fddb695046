/*
 * Fills the popup's rows: each init puts a picture chosen by title_id under the row through
 * Caption, and the two button kinds also listen for a release. A release goes through ButtonHandle
 * to the popup's DoButtonHandle, with the name stored at init.
 */
#include "windows/PopupRow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "events/Event.h"
#include "events/EventHandlerFunction.h"
#include "windows/Popup.h"

void PopupRow::Dispose() {
  Popup_Root.reset();
  if (sceneObject()) gameObject().Destroy();
}

engine::SceneObject* PopupRow::Caption(const std::vector<engine::Template>& pictures, int title_id,
                                       float dy, const char* rowName) {
  // The sign is tested before the cast, since a negative number would turn into a huge size_t.
  // With three pictures, 0 to 2 pass and 3 is logged.
  if (title_id < 0 || static_cast<size_t>(title_id) >= pictures.size()) {
    engine::Log::Write(std::string("=====error====") + rowName + " title_id " +
                       std::to_string(title_id) + "=======");
    return nullptr;
  }
  const engine::Vec3 p = gameObject().position();
  return pictures[title_id].Instantiate(&gameObject(), {p.x + 1.1f, p.y - dy, p.z});
}

void wintop::init(const engine::Params& para) {
  Caption(title, para.GetInt("title_id"),
          static_cast<float>(static_cast<int>(height) / 3) / 200 * 4, "wintop");
}

void wintopMess::init(const engine::Params& para) {
  Caption(message, para.GetInt("title_id"),
          static_cast<float>(static_cast<int>(height) / 3) / 200 * 4, "wintopMess");
}

void wincenterbutton::init(const engine::Params& para) {
  ButtonName = para.GetString("ButtonName");
  // Half the row's height in world units: 35 / 200 = 0.175, the row's vertical middle.
  Caption(title, para.GetInt("title_id"), height / 200, "wincenterbutton");
  if (GameButton* b = ButtonBG.get())
    b->addEventListener(Event::EVENT_MOUSE_UP,
                        EventHandlerFunction::Of(this, &wincenterbutton::ButtonHandle));
}

void wincenterbutton::ButtonHandle() {
  // Does nothing once the link is gone, as after Dispose.
  if (Popup* popup = Popup_Root.get()) popup->DoButtonHandle(ButtonName);
}

void winButtomButton::init(const engine::Params& para) {
  ButtonName = para.GetString("ButtonName");
  Caption(title, para.GetInt("title_id"), height / 200, "winButtomButton");
  if (GameButton* b = ButtonBG.get())
    b->addEventListener(Event::EVENT_MOUSE_UP,
                        EventHandlerFunction::Of(this, &winButtomButton::ButtonHandle));
}

void winButtomButton::ButtonHandle() {
  if (Popup* popup = Popup_Root.get()) popup->DoButtonHandle(ButtonName);
}
