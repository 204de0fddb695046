#pragma once
#include <string>
#include <vector>

#include "display/GameButton.h"
#include "engine/core/Template.h"
#include "engine/core/Value.h"
#include "windows/WindowsBase.h"

// The help balloon: a content picture in a box stretched to its rows, with an arrow to a target
// point, above or below it as the screen allows. Not registered and not animated; its close
// button dispatches "CloseHelpTip" on the balloon.
class TipWIndowsScript : public WindowsBase {
 public:
  engine::Ref<engine::SceneObject> TipInfo;
  engine::Ref<GameButton> CloseButton;
  engine::Ref<engine::SceneObject> Top_BG;
  engine::Ref<engine::SceneObject> Center_BG;
  engine::Ref<engine::SceneObject> Buttom_BG;
  // The contents, by content number.
  std::vector<engine::Template> Tip_link;
  // Text rows of each content.
  std::vector<int> Tip_row;
  engine::Template Arrow_link;
  engine::Ref<engine::SceneObject> Arrow_Obj;
  float top_height = 45;
  float center_height = 114;
  float buttom_height = 33;
  float row_height = 26;
  float arrow_height = 55;

  // Para: "N" the content number, "x" and "y" the target point in world units.
  void init(const engine::ParamsPtr& Para);
  // Escape closes the tip, as its close button does.
  GameButton* EscapeButton() const override { return CloseButton.get(); }
  // Close pressed: "CloseHelpTip" on the balloon.
  void CloseHandle();
  // Destroys the arrow, then the base Dispose.
  void Dispose() override;
};
