/*
 * Keeps the scene tree in shape: objects own their children, components, renderer and collider,
 * while the Scene holds the roots and the component lists its frame passes walk. Changes to flags
 * or parents end in NotifyActivation, which works out which components owe an OnEnable or
 * OnDisable. World transforms are computed on demand from local values and cached, so code that
 * writes a local value or a parent link must call Moved. Destruction is a mark plus a request
 * queued on the Scene, so objects and components stay in their lists until a later flush.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), order_(scene.NextOrder()) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  NotifyActivation();
}

// Compares the state each component should have with the one it was last told, so calling this
// again without a change sends nothing.
void SceneObject::NotifyActivation() {
  bool active = activeInHierarchy() && !destroyPending_;
  // Copy the list: a hook may add components to this object.
  std::vector<Component*> comps;
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    bool should = active && c->enabled_ && !c->destroyPending_;
    if (should == c->enabledNotified_) continue;
    // enabledNotified_ stays false here, so the component still counts as not told while it waits.
    if (should && scene_->building_ > 0) {
      scene_->pendingEnable_.push_back(c);
      continue;
    }
    // Set before the hook runs: a hook that changes activation again gets compared with the new
    // state, not the old one.
    c->enabledNotified_ = should;
    if (should)
      c->OnEnable();
    else
      c->OnDisable();
  }
  // Handles, since a hook may destroy or move children during the walk. A child switched off
  // itself is skipped, because its subtree is inactive whatever happens above it.
  std::vector<Ref<SceneObject>> kids;
  for (auto& ch : children_) kids.push_back(ch.get());
  for (auto& k : kids)
    if (k && k->activeSelf_) k->NotifyActivation();
}

void SceneObject::Renew() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
  // Moves this object to the end and keeps the others in order: renewing A in [A, B, C] gives [B,
  // C, A].
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
  std::vector<Component*> comps;
  // Parents are numbered before their children, and comps fills in that same order, which becomes
  // the order of registration below.
  std::function<void(SceneObject&)> renumber = [&](SceneObject& o) {
    o.order_ = scene_->NextOrder();
    for (auto& c : o.components_)
      if (!c->destroyPending_) comps.push_back(c.get());
    for (auto& ch : o.children_) renumber(*ch);
  };
  renumber(*this);
  if (comps.empty()) return;
  // The components go to the end of the scene's lists, unstarted, as if attached now. Their old
  // places are emptied, not erased, so a pass running now keeps its place in the list.
  // Marked by slot: the lists are long and this runs whenever a pool hands an object out.
  uint32_t top = 0;
  for (const Component* c : comps) top = std::max(top, c->slot());
  // One flag per slot up to the highest in use: slots 3 and 7 give eight entries, with 3 and 7
  // set.
  std::vector<char> renewed(top + 1, 0);
  for (const Component* c : comps) renewed[c->slot()] = 1;
  for (auto* list :
       {&scene_->components_, &scene_->unstarted_, &scene_->updaters_, &scene_->lateUpdaters_})
    for (Ref<Component>& ref : *list)
      if (const Component* c = ref.get(); c && c->slot() <= top && renewed[c->slot()]) ref.reset();
  for (Component* c : comps) {
    c->started_ = false;
    // RunPass drops components whose flag is false, so both are raised again to give the component
    // a place in the passes.
    c->hasUpdate_ = c->hasLateUpdate_ = true;
    scene_->Register(c);
  }
}

// Local values are kept, so the world placement may change, and no activation hooks are called.
// The caller owns the result; dropping it deletes the object. Returns nullptr when the object is
// not in its parent's list.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  if (it == from.end()) return nullptr;
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = nullptr;
  Moved();
  return self;
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> o, SceneObject* parent) {
  if (!o) return;
  SceneObject* raw = o.get();
  raw->parent_ = parent;
  // The world transform may have been read and cached while the object was out of the tree, so it
  // is cleared again under the new parent.
  raw->Moved();
  (parent ? parent->children_ : raw->scene_->roots_).push_back(std::move(o));
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Write("SetParent: " + name_ + " cannot go under its own child");
      return;
    }
  // World values must be read before the parent link changes, as they are computed through it.
  Vec3 wpos = position();
  float wrot = rotation();
  Vec3 wscale = lossyScale();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  parent_ = parent;
  Moved();
  (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));

  if (worldPositionStays) {
    SetPosition(wpos);
    SetRotation(wrot);
    Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0 gives 0
    // instead of a division by zero.
    localScale_ = {ps.x ? wscale.x / ps.x : 0, ps.y ? wscale.y / ps.y : 0,
                   ps.z ? wscale.z / ps.z : 0};
    Moved();
  }
  // A doomed child moved out from under its doomed parent is still doomed on its own.
  if (destroyPending_ && (!parent || !parent->destroyPending_)) {
    scene_->destroyQueued_ = true;
    scene_->destroyRequests_.push_back(this);
  }
  // The new ancestors may be active where the old ones were not, or the reverse.
  NotifyActivation();
}

SceneObject* SceneObject::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& ch : children_) {
    if (ch->name_ != head || ch->destroyPending_) continue;
    if (slash == std::string::npos) return ch.get();
    // With "a/b", a first child "a" that lacks a "b" does not end the search; the next child named
    // "a" is tried.
    if (auto found = ch->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindDeep(const std::string& name) {
  if (name_ == name && !destroyPending_) return this;
  for (auto& ch : children_)
    if (auto f = ch->FindDeep(name)) return f;
  return nullptr;
}

Affine SceneObject::localToWorld() const {
  if (!worldValid_) {
    Affine local = Affine::TRS({localPosition_.x, localPosition_.y}, localRotation_,
                               {localScale_.x, localScale_.y});
    // Going through the parent fills the caches up to the root, which InvalidateWorld relies on
    // when it stops at a cleared child.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldValid_ = true;
  }
  return world_;
}

void SceneObject::InvalidateWorld() {
  worldValid_ = false;
  for (auto& ch : children_)
    if (ch->worldValid_) ch->InvalidateWorld();
}

// z is a plain sum down the chain; summed from the root so it rounds as a nested sum would.
static float WorldZ(const SceneObject* o) {
  return o->parent() ? WorldZ(o->parent()) + o->localPosition().z : o->localPosition().z;
}

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  Vec2 p = parent_->TransformPoint({localPosition_.x, localPosition_.y});
  return {p.x, p.y, WorldZ(parent_) + localPosition_.z};
}

void SceneObject::SetPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
    Moved();
    return;
  }
  Vec2 l = parent_->InverseTransformPoint({p.x, p.y});
  // z ignores scale and rotation: a target of 5 under ancestors summing to -2 is stored as 7.
  localPosition_ = {l.x, l.y, p.z - WorldZ(parent_)};
  Moved();
}

// A plain sum, not wrapped: 200 under 200 reads 400.
float SceneObject::rotation() const {
  float r = localRotation_;
  for (const SceneObject* o = parent_; o; o = o->parent_) r += o->localRotation_;
  return r;
}

void SceneObject::SetRotation(float degrees) {
  localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
  Moved();
}

Vec3 SceneObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const SceneObject* o = parent_; o; o = o->parent_)
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  return s;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  scene_->Register(raw);
  if (raw->enabled_ && activeInHierarchy() && !destroyPending_) {
    if (scene_->building_ > 0) {
      scene_->pendingEnable_.push_back(raw);
    } else {
      // Set before the hook, so an activation change made inside OnEnable finds this component
      // already told and can send the matching OnDisable.
      raw->enabledNotified_ = true;
      raw->OnEnable();
    }
  }
}

// The component stays in the list until the flush, but GetComponent skips it from now on. Null,
// another object's component or a repeated request is ignored.
void SceneObject::RemoveComponent(Component* c) {
  if (!c || c->owner_ != this || c->destroyPending_) return;
  c->destroyPending_ = true;
  scene_->destroyQueued_ = true;
  scene_->componentRemovals_.push_back(c);
}

SpriteRenderer& SceneObject::AddRenderer() {
  if (!renderer_) renderer_ = std::make_unique<SpriteRenderer>();
  return *renderer_;
}

BoxCollider2D& SceneObject::AddCollider(Vec2 size, Vec2 offset) {
  if (!collider_) collider_ = std::make_unique<BoxCollider2D>();
  // A second call keeps the same collider and overwrites its size and offset.
  collider_->size = size;
  collider_->offset = offset;
  return *collider_;
}

bool SceneObject::HasMethod(const std::string& method) const {
  for (auto& c : components_)
    if (auto t = c->methodTable(); t && t->Find(method)) return true;
  return false;
}

bool SceneObject::Call(const std::string& method, const Value& arg) {
  // Handles, not pointers: a called method may destroy this object or its other components.
  Ref<SceneObject> self(this);
  // Most objects have a few components: keep their handles on the stack.
  constexpr size_t kInline = 8;
  Ref<Component> inlineRefs[kInline];
  std::vector<Ref<Component>> heapRefs;
  // The count is fixed before the first call, so components added by a called method do not
  // receive this call.
  const size_t count = components_.size();
  Ref<Component>* comps = inlineRefs;
  if (count > kInline) {
    heapRefs.resize(count);
    comps = heapRefs.data();
  }
  for (size_t i = 0; i < count; ++i) comps[i] = components_[i].get();
  bool found = false;
  for (size_t i = 0; i < count; ++i) {
    Component* c = comps[i].get();
    if (!c) continue;
    const MethodTable* table = c->methodTable();
    const MethodTable::Method* m = table ? table->Find(method) : nullptr;
    if (!m) continue;
    found = true;
    (*m)(*c, arg);
    // found is already true here, so the log line below does not touch name_ once the object is
    // gone.
    if (!self) break;
  }
  if (!found) Log::Write("Call: no method \"" + method + "\" on object \"" + name_ + "\"");
  return found;
}

void SceneObject::MarkDestroy() {
  destroyPending_ = true;
  for (auto& ch : children_) ch->MarkDestroy();
}

void SceneObject::Destroy() {
  if (destroyPending_) return;
  MarkDestroy();
  scene_->destroyQueued_ = true;
  // The whole subtree is marked, but one request for its top is enough. SetParent adds another if
  // a marked child leaves its marked parent.
  scene_->destroyRequests_.push_back(this);
}

}  // namespace engine
