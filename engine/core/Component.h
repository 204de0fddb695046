#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Scene;

// A behaviour attached to a scene object. The scene calls the hooks; see Scene::Frame for the
// order.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // The object this component is attached to.
  SceneObject& gameObject() const { return *owner_; }
  SceneObject* sceneObject() const { return owner_; }
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  // Disabling stops Update and LateUpdate and touches; OnEnable/OnDisable follow the change.
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and neither marked for destruction.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Called once, before the first Update, the first time the component is active and enabled.
  virtual void Start() {}
  // Called each time the component becomes active and enabled (also the first time).
  virtual void OnEnable() {}
  // Called each time the component stops being active and enabled.
  virtual void OnDisable() {}
  // Called every frame while active and enabled, in creation order. Overrides must not call this
  // base version: reaching it tells the scene the class has no per-frame work, and it stops asking.
  virtual void Update() { hasUpdate_ = false; }
  // Called every frame after every Update and every routine (same rule for the base version).
  virtual void LateUpdate() { hasLateUpdate_ = false; }
  // Called at the end of the frame in which the component or its object was destroyed.
  virtual void OnDestroy() {}
  // A touch began on this object's collider (world point).
  virtual void OnTouchDown(Vec2 world) {}
  // A touch that began on this object's collider moved (world point).
  virtual void OnTouchDrag(Vec2 world) {}
  // A touch that began on this object's collider ended, wherever it ended (world point).
  virtual void OnTouchUp(Vec2 world) {}
  // A key went down (its name: "Escape", "Return", "Space", "Tab", "Up", "H", ...); every active
  // and enabled component hears it, in creation order.
  virtual void OnKeyDown(const std::string& key) {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) {}
  // The application window lost (false) or gained (true) the focus.
  virtual void OnApplicationFocus(bool focused) {}
  // The application is about to quit.
  virtual void OnApplicationQuit() {}

  // The methods this class publishes for calls by name; none by default.
  virtual const MethodTable* methodTable() const { return nullptr; }

  // Runs fn after the given seconds of engine time, unless stopped or the component is destroyed.
  void StartRoutine(const std::string& name, double seconds, std::function<void()> fn);
  // Runs fn in the first frame in which ready() answers true.
  void StartRoutineUntil(const std::string& name, std::function<bool()> ready,
                         std::function<void()> fn);
  // Stops every waiting routine of this component with that name.
  void StopRoutine(const std::string& name);
  void StopAllRoutines();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Template;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable was called and OnDisable not yet
  bool destroyPending_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
};

}  // namespace engine
