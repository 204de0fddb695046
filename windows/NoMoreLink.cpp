/*
 * Shows a short notice without buttons; a timed routine hides it, and the host hears when it is
 * out.
 */
#include "windows/NoMoreLink.h"

#include "windows/WindowHost.h"

void NoMoreLink::init() {
  AddLabel(UFont_link, NoMoreTxt.get(), 0, "No More Link", "LevelTip", 2, 0.9f);
  WindowsBase::init();
}

void NoMoreLink::WindowsIn() {
  StartRoutine("DisposeBefore", 0.8, [this] { Hide("test"); });
}

void NoMoreLink::WindowsOut(const std::string& Type) {
  if (WindowHost* host = Host()) host->CloseNoMore();
}
