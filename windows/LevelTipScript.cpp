/*
 * Shows the level number in a banner that hides itself, then dispatches an event on the page.
 */
#include "windows/LevelTipScript.h"

#include "events/EventDispatcher.h"

void LevelTipScript::init(int Num) {
  AddLabel(UFont_link, LevelTxt.get(), 0, "level", "LevelTip", 1, 1.1f);
  easeEffect = 0;
  IOType = 2;
  if (LevelNum) {
    LevelNum->init();
    LevelNum->setNumber(Num);
  }
  WindowsBase::init();
}

void LevelTipScript::WindowsIn() {
  StartRoutine("HideWindsoHandle", 1.5, [this] { Hide("test"); });
}

void LevelTipScript::WindowsOut(const std::string& Type) {
  // The cast gives null when Game is unset or no dispatcher, and nothing is sent.
  if (auto* page = dynamic_cast<EventDispatcher*>(Game.get())) page->dispatch("LevelTip_Close");
}
