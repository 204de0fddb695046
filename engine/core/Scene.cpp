/*
 * Drives a scene one frame at a time and keeps it consistent while hooks change it. Input is
 * queued and routed at the next frame, then starts, updates, routines and late updates run over
 * lists of weak handles, and objects marked for destruction are freed near the end. Because a hook
 * may create, destroy or clear things, loops that call component hooks or routines either walk a
 * copy of the handles or go by index and check the bounds again. Ownership is a tree: the scene
 * holds the roots and each object holds its children, while the component lists own nothing.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

// With the default camera halfH is 4 and halfW is 4 * 0.6 = 2.4, so pixel (0, 0) maps to (-2.4, 4)
// and pixel (480, 800) to (2.4, -4). The v term is subtracted because pixels count downwards and
// world y upwards. A window without a size yields the camera centre instead of a division by zero.
Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
  float halfH = orthographicSize, halfW = orthographicSize * aspect;
  float u = pixelWidth > 0 ? pixel.x / pixelWidth : 0.5f;
  float v = pixelHeight > 0 ? pixel.y / pixelHeight : 0.5f;
  return {position.x - halfW + u * 2 * halfW, position.y + halfH - v * 2 * halfH};
}

// The inverse of ScreenToWorld. It divides by the view's extent, so orthographicSize and aspect
// must not be zero.
Vec2 Camera::WorldToScreen(Vec2 world) const {
  float halfH = orthographicSize, halfW = orthographicSize * aspect;
  float u = (world.x - (position.x - halfW)) / (2 * halfW);
  float v = ((position.y + halfH) - world.y) / (2 * halfH);
  return {u * pixelWidth, v * pixelHeight};
}

// Scenes stack: a new one becomes current and remembers the one before, which the destructor puts
// back.
Scene::Scene() : previous_(g_current) { g_current = this; }

Scene::~Scene() {
  // Clearing comes before the switch, so OnDestroy hooks of the current scene still find it
  // through Current.
  Clear();
  if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

SceneObject* Scene::Create(const std::string& name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = obj.get();
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
  return raw;
}

SceneObject* Scene::Find(const std::string& name) const {
  std::function<SceneObject*(SceneObject*)> walk = [&](SceneObject* o) -> SceneObject* {
    // An inactive or doomed object hides its whole subtree from the search, not just itself.
    if (!o->activeSelf() || o->destroyPending()) return nullptr;
    if (o->name() == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
      if (auto f = walk(o->child(i))) return f;
    return nullptr;
  };
  for (auto& r : roots_)
    if (auto f = walk(r.get())) return f;
  return nullptr;
}

int Scene::SortingLayerIndex(const std::string& name) const {
  for (size_t i = 0; i < sortingLayers_.size(); ++i)
    if (sortingLayers_[i] == name) return static_cast<int>(i);
  return 0;
}

// The component joins both update lists whether or not its class needs them; RunPass drops it
// later if its flag is off.
void Scene::Register(Component* c) {
  components_.push_back(c);
  unstarted_.push_back(c);
  updaters_.push_back(c);
  lateUpdaters_.push_back(c);
}

// A null name stops all routines of the owner. They are only marked, since RunRoutines may be
// walking the list by index at this moment; it erases the marked ones when its loop is done.
void Scene::StopRoutines(const Component* owner, const std::string* name) {
  for (auto& r : routines_)
    if (r.owner.Is(owner) && (!name || r.name == *name)) r.stopped = true;
}

void Scene::QueueTouch(TouchPhase phase, Vec2 world) {
  if (touchObserver_) touchObserver_(phase, world);
  touches_.push_back({phase, world});
}

void Scene::QueueKey(const std::string& key) {
  if (keyObserver_) keyObserver_(key);
  keys_.push_back(key);
}

namespace {
// The first renderer in a subtree, depth first: what a collider without a picture is ordered by.
const SpriteRenderer* FirstRenderer(const SceneObject* n) {
  if (n->renderer()) return n->renderer();
  for (size_t i = 0; i < n->childCount(); ++i)
    if (auto f = FirstRenderer(n->child(i))) return f;
  return nullptr;
}
}  // namespace

SceneObject* Scene::HitTest(Vec2 world) const {
  SceneObject* best = nullptr;
  std::tuple<int, int, float, uint64_t> bestKey{};
  // Every key ends in the unique creation order, so the visiting order cannot change the answer.
  std::vector<SceneObject*> pending;
  pending.reserve(256);
  for (auto& r : roots_) pending.push_back(r.get());
  while (!pending.empty()) {
    SceneObject* o = pending.back();
    pending.pop_back();
    if (!o->activeSelf() || o->destroyPending()) continue;
    const BoxCollider2D* col = o->collider();
    if (col && col->enabled) {
      // The point is brought into the object's own space, where offset and size are given. Edges
      // count as hits: with offset 1 and size 2, local x from 0 to 2 is inside.
      Vec2 local = o->InverseTransformPoint(world);
      if (std::abs(local.x - col->offset.x) <= col->size.x / 2 &&
          std::abs(local.y - col->offset.y) <= col->size.y / 2) {
        // Order like the picture on screen: the object's own renderer, else the first below it.
        const SpriteRenderer* r = FirstRenderer(o);
        // Keys compare left to right: layer, order in layer, negated z, then creation order. Layer
        // 1 with order 0 beats layer 0 with order 50, and on a tie z = -1 beats z = 0. Without a
        // renderer the layer is -1, behind every real layer.
        std::tuple<int, int, float, uint64_t> key{r ? SortingLayerIndex(r->sortingLayer) : -1,
                                                  r ? r->sortingOrder : INT32_MIN, -o->position().z,
                                                  o->order()};
        if (!best || key > bestKey) best = o, bestKey = key;
      }
    }
    for (size_t i = 0; i < o->childCount(); ++i) pending.push_back(o->child(i));
  }
  return best;
}

void Scene::RouteTouch(const Touch& t) {
  auto deliver = [&](SceneObject* o, auto hook) {
    // Handles are copied first because a handler may remove components of this object or destroy
    // it; each handle is resolved again just before its call.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components()) comps.push_back(c.get());
    for (auto& ref : comps)
      if (Component* c = ref.get(); c && c->isActiveAndEnabled()) (c->*hook)(t.world);
  };
  switch (t.phase) {
    case TouchPhase::Down:
      // The hit object keeps the touch until Up, even when the pointer leaves its collider. A
      // press on nothing empties pressed_, so the Drag and Up that follow go nowhere.
      pressed_ = HitTest(t.world);
      if (SceneObject* o = pressed_.get()) deliver(o, &Component::OnTouchDown);
      break;
    case TouchPhase::Drag:
      if (SceneObject* o = pressed_.get()) deliver(o, &Component::OnTouchDrag);
      break;
    case TouchPhase::Up:
      if (SceneObject* o = pressed_.get()) {
        pressed_.reset();
        deliver(o, &Component::OnTouchUp);
      }
      break;
  }
}

void Scene::RunPass(std::vector<Ref<Component>>& list, bool Component::*has,
                    void (Component::*hook)()) {
  // The length is fixed here, so a component registered by a hook waits for the next pass. The
  // list is also checked at each step, as it can shrink to nothing under a Clear.
  const size_t n = list.size();
  bool gone = false;
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i].get();
    if (!c || !(c->*has)) {
      gone = true;
      continue;
    }
    // Skipped components keep their place in the list, so one enabled later is still updated in
    // creation order.
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    (c->*hook)();
    // Read through the handle again: the hook may have cleared the whole scene.
    if (i < list.size() && (!(c = list[i].get()) || !(c->*has))) gone = true;
  }
  // Erasing waits until the loop is over, because removal inside it would shift the indices.
  if (gone)
    std::erase_if(list, [has](const Ref<Component>& r) {
      const Component* c = r.get();
      return !c || !(c->*has);
    });
}

// The order decides when a new component comes alive: an active one registered by a touch handler
// gets Start and Update in this same frame, while one registered during Update gets its Start in
// the next.
void Scene::Frame(double dt) {
  AdvanceClock(dt);
  RouteTouches();
  RouteKeys();
  StartComponents();
  RunUpdates();
  RunDueRoutines();
  RunLateUpdates();
  FlushDestroyed();
  Render();
}

void Scene::AdvanceClock(double dt) {
  if (stepObserver_) stepObserver_(dt);
  Clock::Advance(dt);
  for (size_t i = 0; i < frameStartHooks_.size(); ++i) frameStartHooks_[i]();
}

void Scene::RouteTouches() {
  std::vector<Touch> touches;
  // The queue is emptied before any handler runs, so a touch queued by a handler waits for the
  // next frame.
  touches.swap(touches_);
  for (const Touch& t : touches) RouteTouch(t);
}

void Scene::RouteKeys() {
  if (keys_.empty()) return;
  std::vector<std::string> keys;
  keys.swap(keys_);
  for (const std::string& key : keys) {
    // A handler may make or destroy components: it walks a copy of the handles.
    std::vector<Ref<Component>> comps(components_.begin(), components_.end());
    for (const Ref<Component>& ref : comps)
      if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnKeyDown(key);
  }
}

// This and every step after it may run a hook that destroys anything, even clears the scene and
// its lists: bounds are checked again after each call.
void Scene::StartComponents() {
  size_t n = unstarted_.size();
  for (size_t i = 0; i < n && i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i].get();
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      // Set before the call, so a Start that leads back here cannot be run twice. Inactive
      // components remain in unstarted_ until a frame finds them active.
      c->started_ = true;
      c->Start();
    }
  }
  std::erase_if(unstarted_, [](const Ref<Component>& r) {
    const Component* c = r.get();
    return !c || c->started_;
  });
}

void Scene::RunUpdates() { RunPass(updaters_, &Component::hasUpdate_, &Component::Update); }

void Scene::RunDueRoutines() { RunRoutines(false); }

void Scene::RunReadyRoutines() { RunRoutines(true); }

void Scene::RunRoutines(bool readyOnly) {
  double now = Clock::Now();
  int64_t frame = Clock::Frame();
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    Routine& r = routines_[i];
    if (r.stopped) continue;
    if (!r.owner) {
      r.stopped = true;
      continue;
    }
    // A routine with startFrame 7 is passed over in frame 7 and can first run in frame 8. With
    // readyOnly the frame is ignored and purely timed routines are left alone.
    if (readyOnly ? !r.ready : frame <= r.startFrame) continue;
    // A condition, when there is one, replaces the wake time. The epsilon keeps a rounding error
    // in the clock from costing an extra frame.
    bool due = r.ready ? r.ready() : now + kTimeEpsilon >= r.wakeAt;
    if (!due) continue;
    // The routine may start new routines, which moves the list: take what is needed first.
    routines_[i].stopped = true;
    // The local copy also keeps the function alive if it clears the scene and with it this list.
    auto fn = std::move(routines_[i].fn);
    fn();
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r.stopped; }),
      routines_.end());
}

bool Scene::HasUnstarted() const {
  for (const Ref<Component>& r : unstarted_)
    if (const Component* c = r.get(); c && !c->started_ && c->isActiveAndEnabled()) return true;
  return false;
}

double Scene::NextRoutineAt() const {
  double at = std::numeric_limits<double>::infinity();
  for (const Routine& r : routines_)
    if (!r.stopped && !r.ready && r.owner) at = std::min(at, r.wakeAt);
  return at;
}

void Scene::RunLateUpdates() {
  RunPass(lateUpdaters_, &Component::hasLateUpdate_, &Component::LateUpdate);
}

void Scene::Render() {
  if (renderHook_) renderHook_(*this);
}

// Tells a subtree, parents before children, and frees nothing itself. OnDisable comes first, but
// only for a component that was told it is enabled; the flag is dropped before the call so it is
// not told twice.
void Scene::CallOnDestroy(SceneObject& obj) {
  std::vector<Ref<Component>> comps;
  for (auto& c : obj.components_) comps.push_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c) continue;
    if (c->enabledNotified_) {
      c->enabledNotified_ = false;
      c->OnDisable();
    }
    c->OnDestroy();
  }
  std::vector<Ref<SceneObject>> kids;
  for (auto& ch : obj.children_) kids.push_back(ch.get());
  for (auto& k : kids)
    if (k) CallOnDestroy(*k);
}

void Scene::FlushDestroyed() {
  // Components only die here, so the list needs no compacting in a frame that destroyed nothing.
  if (!destroyQueued_) return;
  // OnDestroy may destroy more objects: repeat until nothing is pending.
  for (int round = 0; destroyQueued_ && round < 100; ++round) {
    destroyQueued_ = false;
    // Only the topmost doomed objects are torn down; their children go with them.
    std::vector<Ref<SceneObject>> doomed;
    std::vector<Ref<Component>> doomedComponents;
    auto underDoomed = [](const SceneObject* o) {
      for (const SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyPending_) return true;
      return false;
    };
    std::vector<Ref<SceneObject>> requests;
    requests.swap(destroyRequests_);
    for (auto& ref : requests)
      if (SceneObject* o = ref.get(); o && o->destroyPending_ && !underDoomed(o))
        doomed.push_back(o);
    // A component whose owner or an ancestor is doomed is left out, since CallOnDestroy reaches it
    // through the object and it would otherwise hear OnDestroy twice.
    std::vector<Ref<Component>> removals;
    removals.swap(componentRemovals_);
    for (auto& ref : removals)
      if (Component* c = ref.get();
          c && c->destroyPending_ && !c->owner_->destroyPending_ && !underDoomed(c->owner_))
        doomedComponents.push_back(c);

    for (auto& ref : doomedComponents) {
      Component* c = ref.get();
      if (!c) continue;
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
      c->OnDestroy();
    }
    for (auto& ref : doomed)
      if (ref) CallOnDestroy(*ref);

    // Freeing starts only after all hooks of this round have run, so an OnDestroy can still reach
    // the other objects and components doomed with it.
    for (auto& ref : doomedComponents) {
      Component* c = ref.get();
      if (!c) continue;
      auto& list = c->owner_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                 list.end());
    }
    for (auto& ref : doomed) {
      SceneObject* o = ref.get();
      if (!o) continue;
      auto& from = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == o; });
      if (it == from.end()) continue;
      // Ownership is taken out first, so the object dies at the end of this block, when its
      // parent's list no longer has an entry for it.
      std::unique_ptr<SceneObject> dead = std::move(*it);
      from.erase(it);
    }
  }
  components_.erase(
      std::remove_if(components_.begin(), components_.end(), [](auto& r) { return !r; }),
      components_.end());
}

void Scene::ApplicationPause(bool paused) {
  if (applicationObserver_) applicationObserver_(paused ? "pause" : "resume");
  // The clock changes before the components are told, so their handlers already see the new state.
  Clock::SetPaused(paused);
  ForEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.OnApplicationPause(paused);
  });
}

void Scene::ApplicationFocus(bool focused) {
  if (applicationObserver_) applicationObserver_(focused ? "focus 1" : "focus 0");
  ForEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.OnApplicationFocus(focused);
  });
}

void Scene::ApplicationQuit() {
  ForEachComponent([&](Component& c) {
    if (c.isActiveAndEnabled()) c.OnApplicationQuit();
  });
  for (size_t i = 0; i < quitHooks_.size(); ++i) quitHooks_[i]();
}

// Destroy and the flush come first so that OnDestroy runs while the tree still stands. Clearing
// roots_ then frees objects that those hooks created in the meantime. Installed hooks, observers
// and sorting layers are kept.
void Scene::Clear() {
  for (auto& r : roots_) r->Destroy();
  FlushDestroyed();
  roots_.clear();
  routines_.clear();
  touches_.clear();
  components_.clear();
  unstarted_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
}

}  // namespace engine
