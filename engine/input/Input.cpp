/*
 * Turns SDL events into the scene's touches, keys, focus and pause calls. Pointer positions pass
 * through ToWorld, from window to letterboxed screen to world, before they are queued. One pointer
 * at a time, the left mouse button or a single finger, owns the touch from Down to Up; mouseDown_,
 * fingerDown_ and finger_ record which.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

// The smaller ratio makes the whole screen fit, and the spare space is halved between the two
// sides. A 400x300 screen in a 1000x600 window gets scale 2: an 800x600 box at x 100, y 0.
Letterbox Letterbox::Fit(float windowW, float windowH, int screenW, int screenH) {
  if (windowW <= 0 || windowH <= 0 || screenW <= 0 || screenH <= 0) return {};
  float scale = std::min(windowW / screenW, windowH / screenH);
  Letterbox box;
  box.w = screenW * scale;
  box.h = screenH * scale;
  box.x = (windowW - box.w) / 2;
  box.y = (windowH - box.h) / 2;
  return box;
}

// The result is not clamped, so a point on a bar lands outside the screen: with a box 800 wide at
// x 100 and a screen 400 wide, window x 50 gives -25. The size check prevents a division by zero.
Vec2 Letterbox::WindowToScreen(Vec2 window, int screenW, int screenH) const {
  if (w <= 0 || h <= 0) return {};
  return {(window.x - x) / w * screenW, (window.y - y) / h * screenH};
}

Vec2 Input::ToWorld(Scene& scene, const Letterbox& box, Vec2 window) const {
  const Camera& cam = scene.camera();
  return cam.ScreenToWorld(box.WindowToScreen(window, cam.pixelWidth, cam.pixelHeight));
}

bool Input::Handle(const SDL_Event& e, Scene& scene, const Letterbox& box, Vec2 windowSize) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send a touch as mouse events marked SDL_TOUCH_MOUSEID; taking those too would
      // queue the same touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_)
        break;
      mouseDown_ = true;
      scene.QueueTouch(TouchPhase::Down,
                       ToWorld(scene, box, {float(e.button.x), float(e.button.y)}));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      scene.QueueTouch(TouchPhase::Drag,
                       ToWorld(scene, box, {float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
        break;
      mouseDown_ = false;
      scene.QueueTouch(TouchPhase::Up, ToWorld(scene, box, {float(e.button.x), float(e.button.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = e.tfinger;
      // SDL reports finger positions as fractions of the window, so 0.5 in a window 800 wide
      // becomes 400.
      Vec2 world = ToWorld(scene, box, {f.x * windowSize.x, f.y * windowSize.y});
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) break;
        fingerDown_ = true;
        finger_ = f.fingerId;
        scene.QueueTouch(TouchPhase::Down, world);
      } else if (fingerDown_ && f.fingerId == finger_) {
        if (e.type == SDL_FINGERUP) fingerDown_ = false;
        scene.QueueTouch(e.type == SDL_FINGERUP ? TouchPhase::Up : TouchPhase::Drag, world);
      }
      break;
    }
    case SDL_KEYDOWN:
      // Held keys do not repeat: a press is one key event.
      if (!e.key.repeat) scene.QueueKey(SDL_GetKeyName(e.key.keysym.sym));
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          scene.ApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          scene.ApplicationFocus(false);
          break;
#ifdef __EMSCRIPTEN__
        // A page hidden (another tab, the phone's home screen) is a game that lost the focus.
        case SDL_WINDOWEVENT_HIDDEN:
          scene.ApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          scene.ApplicationFocus(true);
          break;
#endif
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag pairs each pause with one resume: a restore that follows no minimise, as
          // after a maximise, calls nothing.
          if (!minimized_) minimized_ = true, scene.ApplicationPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (minimized_) minimized_ = false, scene.ApplicationPause(false);
          break;
      }
      break;
  }
  return true;
}

}  // namespace engine
