/*
 * Builds the balloon in one pass: the row count gives the box height, the box pieces are placed
 * around it, and then the whole box is set above or below the arrow. It does not call
 * WindowsBase::init, so closing goes by the dispatched event instead of Hide and WindowsOut.
 */
#include "windows/TipWIndowsScript.h"

#include <cmath>

#include "display/CoordinateSystem.h"
#include "engine/core/SceneObject.h"

void TipWIndowsScript::init(const engine::ParamsPtr& Para) {
  // Without Para this is content 0 with the target at the origin.
  const int N = Para ? Para->GetInt("N") : 0;
  const float x = Para ? Para->GetFloat("x") : 0;
  const float y = Para ? Para->GetFloat("y") : 0;
  const float ty = CoordinateSystem::WorldYToFlashY(y * 100);

  int rows = 0;
  if (N >= 0 && N < static_cast<int>(Tip_link.size()) && TipInfo)
    Tip_link[N].Instantiate(TipInfo.get(), {0, 0.1f, 0});
  if (N >= 0 && N < static_cast<int>(Tip_row.size())) rows = Tip_row[N];

  // Three rows give 26 * 3 + 10 = 88, so the centre is scaled by 88 / 114, about 0.77. A content
  // number without a row count leaves 10.
  const float b = row_height * rows + 10;
  float centreY = 0;
  if (Center_BG) {
    Center_BG->SetLocalScale({1, b / center_height, 1});
    centreY = Center_BG->localPosition().y;
  }
  if (Top_BG) {
    const float z = Top_BG->localPosition().z;
    Top_BG->SetLocalPosition({0, centreY + (b * 0.5f + top_height * 0.5f) / 100, z});
  }
  if (Buttom_BG) {
    const float z = Buttom_BG->localPosition().z;
    Buttom_BG->SetLocalPosition({0, centreY - (b * 0.5f + buttom_height * 0.5f) / 100, z});
    if (CloseButton) {
      engine::SceneObject& c = CloseButton->gameObject();
      // Reads the bottom piece's new place, so it must follow the move above.
      c.SetLocalPosition({0, Buttom_BG->localPosition().y - 0.14f, c.localPosition().z});
    }
  }

  if (engine::SceneObject* arrow = Arrow_link.Instantiate(&gameObject(), {x, y, 0}))
    Arrow_Obj = arrow;
  if (TipInfo) {
    const engine::Vec3 before = TipInfo->position();
    const engine::Vec3 arrowAt = Arrow_Obj ? Arrow_Obj->position() : engine::Vec3{x, y, 0};
    float infoY;
    // For b = 88 the test asks whether ty + 251 passes Clip_height - 100. If so, the box's centre
    // goes 0.55 + 0.33 + 0.44 = 1.32 above the arrow, otherwise 0.55 + 0.45 + 0.44 = 1.44 below
    // it.
    if (CoordinateSystem::Clip_height - 100 <
        ty + (b + top_height + buttom_height + 10) + arrow_height + 20)
      infoY = arrowAt.y + arrow_height / 100 + buttom_height / 100 + b / 2 / 100;
    else
      infoY = arrowAt.y - arrow_height / 100 - top_height / 100 - b / 2 / 100;
    TipInfo->SetPosition({before.x, infoY, before.z});
    if (Arrow_Obj)
      Arrow_Obj->SetRotation(std::atan2(arrowAt.y - before.y, arrowAt.x - before.x) * 57.29578f);
  }
  Bind(CloseButton, &TipWIndowsScript::CloseHandle);
}

void TipWIndowsScript::CloseHandle() {
  PlayButtonSound();
  dispatch("CloseHelpTip");
}

void TipWIndowsScript::Dispose() {
  if (Arrow_Obj) Arrow_Obj->Destroy();
  Arrow_Obj.reset();
  WindowsBase::Dispose();
}
