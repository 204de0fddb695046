#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class Scene;

// A node of the scene: name, active flag, parent and ordered children, a 2D transform with a z,
// components, at most one sprite renderer and one box collider. Made by Scene::Create.
class SceneObject : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Activation changes call OnEnable / OnDisable on the affected components.
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  // Moves this object under another parent (nullptr: a root), keeping its world placement unless
  // worldPositionStays is false.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  // The first direct child of that name; "a/b" walks down. nullptr when there is none.
  SceneObject* Find(const std::string& path) const;
  // The first object of that name in this subtree (depth first, this object included).
  SceneObject* FindDeep(const std::string& name);

  // Transform. Rotation is the z Euler angle in degrees, counter-clockwise.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Moved();
  }
  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotation() const;
  void SetRotation(float degrees);
  // Product of the scales up the chain (exact when there is no rotation with uneven scale).
  Vec3 lossyScale() const;
  Affine localToWorld() const;
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }

  // Adds a component; it gets OnEnable at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyPending_) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyPending_) out.push_back(p);
    return out;
  }
  // This object's component of type T, else the first in its subtree (depth first).
  template <class T>
  T* GetComponentInChildren() const {
    if (auto p = GetComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto p = ch->GetComponentInChildren<T>()) return p;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (auto p : GetComponents<T>()) out.push_back(p);
    for (auto& ch : children_) ch->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Destroys one component at the end of the frame.
  void RemoveComponent(Component* c);

  SpriteRenderer* renderer() { return renderer_.get(); }
  const SpriteRenderer* renderer() const { return renderer_.get(); }
  SpriteRenderer& AddRenderer();
  BoxCollider2D* collider() { return collider_.get(); }
  const BoxCollider2D* collider() const { return collider_.get(); }
  BoxCollider2D& AddCollider(Vec2 size, Vec2 offset = {});

  // Calls the named method on every component that publishes it; logs when none does.
  // Answers whether any component had it.
  bool Call(const std::string& method, const Value& arg = {});
  bool HasMethod(const std::string& method) const;

  // Destroys this object and its children at the end of the frame.
  void Destroy();
  bool destroyPending() const { return destroyPending_; }

  // Creation order across the scene, for stable sorting.
  uint64_t order() const { return order_; }
  // Makes this object the last child of its parent and gives it and its subtree new creation
  // orders, tree order kept, and their components Start again and update after those made before:
  // a kept object used again sorts, lists, starts and updates as one made now.
  void Renew();
  // Takes this object out of the tree, alive: no walk of the scene reaches it until Adopt puts it
  // back as the last child of parent (nullptr: a root). For pools that keep objects done with.
  std::unique_ptr<SceneObject> Detach();
  static void Adopt(std::unique_ptr<SceneObject> o, SceneObject* parent);

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void NotifyActivation();
  void MarkDestroy();
  // The world transform is cached; a valid cache implies valid caches all the way up, so a change
  // only has to clear the subtree below it, and stops where a cache is already clear.
  void Moved() {
    if (worldValid_) InvalidateWorld();
  }
  void InvalidateWorld();

  Scene* scene_;
  std::string name_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<SpriteRenderer> renderer_;
  std::unique_ptr<BoxCollider2D> collider_;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  mutable Affine world_;
  mutable bool worldValid_ = false;
  uint64_t order_;
};

}  // namespace engine
