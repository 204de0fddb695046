#pragma once
#include <string>

#include "display/GameScoreScript.h"
#include "engine/core/Template.h"
#include "windows/WindowsBase.h"

// The level-start banner: "LEVEL" and the number slide in linearly from the right, stay 1.5 s,
// slide out to the left, and "LevelTip_Close" is dispatched on the game screen.
class LevelTipScript : public WindowsBase {
 public:
  engine::Template UFont_link;
  engine::Ref<GameScoreScript> LevelNum;
  engine::Ref<engine::SceneObject> LevelTxt;

  // Shows level Num and opens the banner.
  void init(int Num);
  // Fully in: closes by itself 1.5 s later.
  void WindowsIn() override;
  // Fully out: "LevelTip_Close" on the page.
  void WindowsOut(const std::string& Type) override;
};
