/*
 * Recentres the active items each time their number changes, and swaps the two bars to suit.
 */
#include "content/anim/RowFit.h"

#include "engine/core/SceneObject.h"

namespace anim {

void RowFit::LateUpdate() {
  std::vector<engine::SceneObject*> shown;
  for (const auto& ref : items)
    if (engine::SceneObject* o = ref.get(); o && o->activeSelf()) shown.push_back(o);
  // shown_ starts at -1, so the first pass lays the row out even with nothing shown.
  if (static_cast<int>(shown.size()) == shown_) return;
  shown_ = static_cast<int>(shown.size());
  // Four items at spacing 1 start at -1.5 and end at 1.5.
  const float first = -spacing * (shown_ - 1) / 2;
  for (int i = 0; i < shown_; ++i) {
    const engine::Vec3 at = shown[i]->localPosition();
    shown[i]->SetLocalPosition({first + spacing * i, at.y, at.z});
  }
  const bool few = shown_ <= fewUpTo;
  if (engine::SceneObject* o = longBar.get()) o->SetActive(!few);
  if (engine::SceneObject* o = shortBar.get()) o->SetActive(few);
}

}  // namespace anim
