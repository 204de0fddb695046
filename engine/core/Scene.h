#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class TouchPhase { Down, Drag, Up };

// The orthographic camera: it sees orthographicSize world units above and below its centre and
// aspect times that to the sides. Screen pixels have their origin top-left, y down.
struct Camera {
  Vec3 position{0, 0, -10};
  float orthographicSize = 4;
  float aspect = 480.0f / 800.0f;
  int pixelWidth = 480, pixelHeight = 800;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  Vec2 WorldToScreen(Vec2 world) const;
};

// The one scene: owns every object, runs the frame, routes touches. One frame:
//  1. advance the clock (unless paused); frame-start hooks deliver queued messages
//  2. touch down / drag / up handlers, then key handlers
//  3. Start for components that have not started
//  4. Update for every active component, in creation order
//  5. routines whose wait is over
//  6. LateUpdate
//  7. deferred destruction (OnDestroy, handles go empty)
//  8. render hook
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene being run (the last one made and not yet destroyed).
  static Scene* Current();

  // A new active object under parent (nullptr: a root).
  SceneObject* Create(const std::string& name, SceneObject* parent = nullptr);
  size_t rootCount() const { return roots_.size(); }
  SceneObject* root(size_t i) const { return roots_[i].get(); }
  // The first active object of that name anywhere (depth first over the roots), or nullptr.
  SceneObject* Find(const std::string& name) const;

  // Runs one frame of dt seconds of engine time.
  void Frame(double dt);

  // Queues a touch at a world point; it is routed in the next frame's input step.
  void QueueTouch(TouchPhase phase, Vec2 world);
  // Queues a key press by name; every active component hears it in the next frame's input step,
  // after the touches.
  void QueueKey(const std::string& key);
  // The topmost enabled collider of an active object under a world point, or nullptr.
  SceneObject* HitTest(Vec2 world) const;

  // Called at the start of every frame, after the clock advanced (message delivery).
  void AddFrameStartHook(std::function<void()> hook) {
    frameStartHooks_.push_back(std::move(hook));
  }
  // Called when the application quits, after every component was told.
  void AddQuitHook(std::function<void()> hook) { quitHooks_.push_back(std::move(hook)); }
  // Called at the end of every frame.
  void SetRenderHook(std::function<void(Scene&)> hook) { renderHook_ = std::move(hook); }
  // Told of every queued touch as it is queued (a session recorder); empty for none.
  void SetTouchObserver(std::function<void(TouchPhase, Vec2)> observer) {
    touchObserver_ = std::move(observer);
  }
  // Told of every queued key as it is queued (a session recorder); empty for none.
  void SetKeyObserver(std::function<void(const std::string&)> observer) {
    keyObserver_ = std::move(observer);
  }
  // Told of every application pause and focus change, as the driver's command that repeats it
  // ("pause", "resume", "focus 0", "focus 1"); empty for none.
  void SetApplicationObserver(std::function<void(const std::string&)> observer) {
    applicationObserver_ = std::move(observer);
  }

  // Told of every frame's step as the frame starts, before the clock advances (a session
  // recorder); empty for none.
  void SetStepObserver(std::function<void(double)> observer) {
    stepObserver_ = std::move(observer);
  }

  // Sorting layers, back to front. Unknown names sort with the first layer.
  void SetSortingLayers(std::vector<std::string> layers) { sortingLayers_ = std::move(layers); }
  int SortingLayerIndex(const std::string& name) const;

  // Application notifications, passed to every component.
  void ApplicationPause(bool paused);
  void ApplicationFocus(bool focused);
  void ApplicationQuit();
  // Routines whose condition holds now, those started in this very frame too: at quit no frame
  // follows, and a reply that came in during the quit is still to be read.
  void RunReadyRoutines();

  // Some active component has not had its Start yet: the next frame may still change what the
  // scene shows (a page makes its labels in its Start, a frame after it was made).
  bool HasUnstarted() const;
  // The engine time at which the earliest timed routine is due (routines that wait for a
  // condition are not counted); infinity when none waits.
  double NextRoutineAt() const;

  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }

  // Destroys every object at once (OnDestroy is called).
  void Clear();

  // Every component, in creation order (destroyed ones are skipped).
  template <class F>
  void ForEachComponent(F&& f) const {
    for (size_t i = 0; i < components_.size(); ++i)
      if (Component* c = components_[i].get()) f(*c);
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Template;

  struct Routine {
    Ref<Component> owner;
    std::string name;
    double wakeAt = 0;
    std::function<bool()> ready;
    std::function<void()> fn;
    int64_t startFrame = 0;  // a routine never runs in the frame that started it
    bool stopped = false;
  };
  struct Touch {
    TouchPhase phase;
    Vec2 world;
  };

  // The steps of one frame, in their order.
  // The clock advances, then the frame-start hooks deliver queued messages.
  void AdvanceClock(double dt);
  // Queued touches go to their objects' handlers.
  void RouteTouches();
  // Queued keys go to every active component.
  void RouteKeys();
  // Start for active components that have not started.
  void StartComponents();
  // Update for every active component that has one, in creation order.
  void RunUpdates();
  // Routines whose wait is over or whose condition holds.
  void RunDueRoutines();
  // RunDueRoutines, or with readyOnly RunReadyRoutines.
  void RunRoutines(bool readyOnly);
  // LateUpdate, as RunUpdates.
  void RunLateUpdates();
  // Deferred destruction: OnDestroy, then the objects go and their handles read empty.
  void FlushDestroyed();
  // The render hook.
  void Render();

  void Register(Component* c);
  void AddRoutine(Routine r) { routines_.push_back(std::move(r)); }
  void StopRoutines(const Component* owner, const std::string* name);
  void RouteTouch(const Touch& t);
  // Calls hook on every component of the list that still has one of its own (has), then drops
  // those that are gone or have none.
  void RunPass(std::vector<Ref<Component>>& list, bool Component::*has, void (Component::*hook)());
  void CallOnDestroy(SceneObject& obj);
  uint64_t NextOrder() { return nextOrder_++; }

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Ref<Component>> components_;
  // The per-frame passes only visit components that can still need them: not yet started, and
  // those whose class has an Update or LateUpdate of its own. Creation order is kept.
  std::vector<Ref<Component>> unstarted_;
  std::vector<Ref<Component>> updaters_;
  std::vector<Ref<Component>> lateUpdaters_;
  std::vector<Routine> routines_;
  std::vector<Touch> touches_;
  std::vector<std::string> keys_;
  std::vector<std::function<void()>> frameStartHooks_;
  std::vector<std::function<void()>> quitHooks_;
  std::function<void(Scene&)> renderHook_;
  std::function<void(TouchPhase, Vec2)> touchObserver_;
  std::function<void(const std::string&)> keyObserver_;
  std::function<void(const std::string&)> applicationObserver_;
  std::function<void(double)> stepObserver_;
  std::vector<std::string> sortingLayers_{"Default"};
  Ref<SceneObject> pressed_;  // the object that got the current touch
  Camera camera_;
  uint64_t nextOrder_ = 1;
  int building_ = 0;  // while templates build, OnEnable waits until the tree is complete
  std::vector<Ref<Component>> pendingEnable_;
  bool destroyQueued_ = false;
  // What Destroy and RemoveComponent asked for since the last flush, so a flush needs no tree walk.
  std::vector<Ref<SceneObject>> destroyRequests_;
  std::vector<Ref<Component>> componentRemovals_;
  Scene* previous_ = nullptr;
};

}  // namespace engine
