#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

// The Flash-style view of a scene object shared by Sprite (on EventDispatcher) and BaseSprite
// (on the bare component): design-space position, clockwise rotation, alpha over the subtree,
// visible with the collider, uniform scale, and the throttled enter-frame callback by name.
// Nothing here is virtual except Update: a subclass that overrides Update must call this one.
template <class Base>
class DisplayObject : public Base {
 public:
  DisplayObject() = default;

  // Design x (last set through x, y or SetFlashPostion); setting it moves the object.
  float x() const { return _x; }
  void x(float value);
  // Design y, likewise.
  float y() const { return _y; }
  void y(float value);
  // Remembers the design position and puts the object there in world space.
  void SetFlashPostion(float x, float y);
  // World position (x / 100, y / 100, 0) from centred design pixels.
  void SetPostion(float x, float y);
  // Position relative to the parent: (x / 100, y / 100, 0).
  void SetLocalPostion(float x, float y);
  // Degrees clockwise (last set through rotation); setting it turns the object.
  float rotation() const { return _rotation; }
  void rotation(float value);
  // Turns the object to -_rotation degrees (the engine turns counter-clockwise); NaN is logged
  // and ignored.
  void SetFlashRotation();
  // Last alpha set through alpha or visible; setting it fades the whole subtree.
  float alpha() const { return _alpha; }
  void alpha(float value);
  // Material colour of every renderer in target's subtree to white with alpha a, children first.
  static void alphaTo(engine::SceneObject* target, float a);
  // Whether alpha is above 0. Setting it also enables or disables the object's collider;
  // hiding an object whose alpha is already 0 changes nothing.
  bool visible() const { return _alpha > 0; }
  void visible(bool value);
  // The x of the local scale; setting it makes the local scale (value, value, value).
  float scale() const;
  void scale(float value);
  // Installs the one enter-frame callback: UpdateHandle is called by name with updatePara at
  // most once a frame, at least DalayTime apart, never in the frame of this call. With a
  // "target" object in updatePara the call goes to that object instead of this one.
  void onEnterFrame(const std::string& updateHandle, engine::ParamsPtr updatePara = nullptr);
  // Removes the enter-frame callback.
  void RemoveEnterFrame();
  // Whether an enter-frame callback is installed.
  bool isRunning() const { return Runing; }
  // One step of the enter-frame clock; run by Update while Runing and not PauseRuning.
  void DoEnterEvent();
  // Removes the enter-frame callback and destroys the scene object (at the end of the frame).
  void Dispose();

  // Steps the enter-frame clock.
  void Update() override;

  float _alpha = 1;
  bool Runing = false;
  // Engine clock of the last call; 0 while the clock has not started.
  double LastTime = 0;
  float DalayTime = 0.018f;
  std::string UpdateHandle;
  engine::ParamsPtr UpdatePara;
  bool PauseRuning = false;
  float _x = 0;
  float _y = 0;
  float _rotation = 0;
};
