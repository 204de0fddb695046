#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace anim {

// Draws an object inside a clear area: every frame (after the frame's updates) its own picture
// and the children it had when it started are moved, through the picture's pivot and the
// children's local places, by the least shift that brings the picture inside ClearArea as it is
// then turned and scaled. The object itself stays where it is, so whatever moves, scales or
// times it works on as before.
class KeepInArea : public engine::Component {
 public:
  // The world box to keep to (y up, x and y its bottom-left); unset, nothing moves.
  std::function<engine::Rect(const engine::SceneObject& o)> ClearArea;

  // Takes the children and places the picture. Started again (a kept object used again), it first
  // puts the picture back as it was drawn and takes the children as they are then, since their
  // owner has placed them afresh.
  void Start() override;
  void LateUpdate() override;

  // The world shift of the last frame.
  engine::Vec2 shift() const { return shift_; }

 private:
  void Fit();
  // Moves the picture and the children by d in the object's own units.
  void Move(engine::Vec2 d);
  std::vector<engine::Ref<engine::SceneObject>> children_;
  bool started_ = false;
  engine::Vec2 shift_, applied_;
  // The picture's pivot before any shift.
  engine::Vec2 pivot_;
};

}  // namespace anim
