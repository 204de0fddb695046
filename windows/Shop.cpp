/*
 * Runs the gem offer dialog, whose two buttons close it under different names that WindowsOut
 * turns into a result.
 */
#include "windows/Shop.h"

#include "windows/WindowHost.h"

void Shop::init() {
  HideType = -1;
  IOType = 2;
  AddLabel(UFont_link, Msg.get(), 1, "Download our game! Earn 5 gems.", "win", 2, 0.8f);
  AddLabel(UFont_link, Go ? Go->sceneObject() : nullptr, 0, "Go", "win", 2);
  AddLabel(UFont_link, Close ? Close->sceneObject() : nullptr, 0, "close", "win", 2);
  WindowsBase::init();
}

void Shop::WindowsIn() {
  Bind(Close, &Shop::CloseHandle);
  Bind(Go, &Shop::DowmAppHandle);
}

void Shop::DowmAppHandle() {
  PlayButtonSound();
  Hide("app");
}

void Shop::CloseHandle() {
  PlayButtonSound();
  Hide("close");
}

void Shop::WindowsOut(const std::string& Type) {
  WindowHost* host = Host();
  // For other pages Report is skipped, so Closed is not called and stays set until Dispose.
  if (host && host->IsGameScreen()) Report(ResultOf(Type));
}
