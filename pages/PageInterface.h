#pragma once
#include <string>

#include "display/AdapteInterface.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"

// The base of the pages: the link to the scene controller and the page number it gave. This is
// the part the game screen needs; the switches, the feedback buttons and the popups build on it.
class PageInterface : public AdapteInterface {
 public:
  // PageName "PageInterface".
  PageInterface();

  // Called by each page's own OnInit: keeps the controller and the page number.
  void OnInit(engine::Ref<engine::Component> game, int PAGE_INDEX);
  // Drops the controller and destroys the page's object (with its children).
  void Dispose();

  // The popup window template; set in the page's template.
  engine::Template PopUp_link;
  // The popup on screen, at most one per page.
  engine::Ref<engine::SceneObject> PopupObj;
  // The page's initialisation has run.
  bool init = false;
  // A label the pages replace when they initialise; nothing reads it.
  std::string PageName;
  // The scene controller.
  engine::Ref<engine::Component> Control;
  // The page number given by the controller.
  int PAGE_INDEX = 0;
};
