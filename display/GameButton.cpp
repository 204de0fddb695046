/*
 * Turns touches on a scene object into button events, with visual feedback and an optional lock. A
 * press starts the feedback and sets Draging, drags can be reported while that flag holds, and the
 * release undoes the feedback, dispatches the click and then locks a onceClick button by disabling
 * its collider. The lock ends through the Enable routine or the next activation.
 */
#include "display/GameButton.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "events/DEvent.h"
#include "events/UEvent.h"

void GameButton::Enable() {
  engine::Ref<GameButton> self(this);
  // The wait may outlast the button, so the routine holds a Ref and checks it before use.
  StartRoutine(kEnableRoutine, ButtonWaitTime, [self] {
    if (GameButton* button = self.get()) button->SetColliderEnabled(true);
  });
}

void GameButton::OnEnable() {
  if (!pictureLooked_) {
    pictureLooked_ = true;
    sr = gameObject().renderer();
  }
  if (onceClick) SetColliderEnabled(true);
}

void GameButton::OnTouchDown(engine::Vec2 world) {
  if (Anim_type == 1) {
    source_y = gameObject().position().y;
    engine::Tween::MoveTo(gameObject(), {{"y", source_y - 0.1f}, {"time", 0.2f}});
  } else if (Anim_type == 0 && sr) {
    sr->color = {1, 1, 1, PressAlpha};
  }
  Draging = true;
}

void GameButton::OnTouchDrag(engine::Vec2 world) {
  if (!LookDraging || !Draging) return;
  dispatchEvent(DEvent::EVENT_MOUSE_DRAG_UP, std::make_shared<DEvent>(world.x, world.y));
}

void GameButton::OnTouchUp(engine::Vec2 world) {
  if (Anim_type == 1) {
    engine::Tween::MoveTo(gameObject(), {{"y", source_y}, {"time", 0.2f}});
  } else if (Anim_type == 0 && sr) {
    sr->color = {1, 1, 1, 1};
  }
  // Cleared before the dispatch, so listeners see a button whose press is over.
  Draging = false;
  dispatchEvent(UEvent::EVENT_MOUSE_UP);
  // A listener may have hidden the button; it unlocks when it is shown again.
  if (onceClick && gameObject().activeInHierarchy()) {
    SetColliderEnabled(false);
    if (ButtonWait) Enable();
  }
}

void GameButton::OnDestroy() { StopRoutine(kEnableRoutine); }

void GameButton::SetColliderEnabled(bool enabled) {
  if (engine::BoxCollider2D* collider = gameObject().collider()) collider->enabled = enabled;
}
