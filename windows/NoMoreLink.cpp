/*
 * Captions and opens a notice that needs no press, since WindowsIn starts the delayed Hide.
 */
#include "windows/NoMoreLink.h"

void NoMoreLink::init() {
  AddLabel(UFont_link, NoMoreTxt.get(), 0, "No More Link", "LevelTip", 2, 0.9f);
  WindowsBase::init();
}

void NoMoreLink::WindowsIn() {
  StartRoutine("DisposeBefore", 0.8, [this] { Hide("test"); });
}
