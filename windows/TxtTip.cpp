/*
 * Shows a text for a moment and removes itself without help from the page. The base's grow-in ends
 * in WindowsIn, which starts the timer; the timer calls WaitDissComplete, whose Hide leads to
 * WindowsOut and so to Dispose.
 */
#include "windows/TxtTip.h"

#include "engine/core/SceneObject.h"

void TxtTip::init(int txtId) {
  if (!DimissTime) {
    if (engine::SceneObject* o = hideTime.Instantiate(&gameObject())) {
      o->SetName("Timer_" + std::to_string(IntervalTimer::ID));
      DimissTime = o->GetComponent<IntervalTimer>();
      if (DimissTime) DimissTime->ClearInterval();
    }
  }
  IOType = 1;
  const engine::Vec3 at = gameObject().position();
  const bool known = txtId >= 0 && txtId < static_cast<int>(txt.size());
  if (known) txt[txtId].Instantiate(&gameObject(), {at.x, at.y, 0});
  // A text without a width counts as 0 wide, which collapses the centre piece.
  const float w = known && txtId < static_cast<int>(widths.size()) ? widths[txtId] : 0;
  // A width of 200 scales the centre by 200 / 10 = 20 and moves each end piece outwards by 1 +
  // 0.125 = 1.125 world units.
  if (centerObj) centerObj->SetLocalScale({w / center_width, 1, 1});
  if (leftObj) {
    engine::Vec3 p = leftObj->position();
    leftObj->SetPosition({p.x - w * 0.5f / 100 - left_width * 0.5f / 100, p.y, 0});
  }
  if (rightObj) {
    engine::Vec3 p = rightObj->position();
    rightObj->SetPosition({p.x + w * 0.5f / 100 + right_width * 0.5f / 100, p.y, 0});
  }
  WindowsBase::init();
}

void TxtTip::WindowsIn() {
  // Without a timer nothing here closes the tip.
  if (!DimissTime) return;
  DimissTime->ClearInterval();
  DimissTime->StartIntervalOneTime("WaitDissComplete", nullptr, &gameObject(), 1.3, 0);
}

void TxtTip::WaitDissComplete() {
  if (DimissTime) DimissTime->ClearInterval();
  Hide("");
}

void TxtTip::WindowsOut(const std::string& Type) { Dispose(); }

void TxtTip::Dispose() {
  if (DimissTime) DimissTime->Dispose();
  WindowsBase::Dispose();
}

const engine::MethodTable& TxtTip::Methods() {
  // The timer finds its target by this string, so it must match the one given to
  // StartIntervalOneTime.
  static const engine::MethodTable table = engine::MethodTable::Of<TxtTip>(
      &WindowsBase::Methods(),
      {{"WaitDissComplete", [](TxtTip& t, const engine::Value&) { t.WaitDissComplete(); }}});
  return table;
}
