#pragma once
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

// An object template (a prefab): each Instantiate builds a fresh object tree with its components
// wired up. OnEnable of the new components runs after the whole tree is built.
class Template {
 public:
  using Builder = std::function<SceneObject*(Scene&, SceneObject* parent)>;

  Template() = default;
  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  // A new tree under parent (nullptr: a root) in the current scene; nullptr for an empty template.
  SceneObject* Instantiate(SceneObject* parent = nullptr) const;
  // The same, placed at a world position.
  SceneObject* Instantiate(SceneObject* parent, Vec3 worldPosition) const;

  explicit operator bool() const { return static_cast<bool>(build_); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Builder build_;
};

}  // namespace engine
