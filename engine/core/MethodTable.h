#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Value.h"

namespace engine {

class Component;

// The methods a component class lets timers, tweens and enter-frame callbacks call by name.
// One static table per class; a derived class's table falls back to its base's.
class MethodTable {
 public:
  using Method = std::function<void(Component&, const Value&)>;

  template <class T>
  using TypedMethod = std::function<void(T&, const Value&)>;

  MethodTable() = default;

  // A table of methods of class T on top of the base class's table (or none).
  template <class T>
  static MethodTable Of(const MethodTable* base,
                        std::initializer_list<std::pair<const char*, TypedMethod<T>>> methods) {
    MethodTable t;
    t.base_ = base;
    for (const auto& [name, fn] : methods) {
      TypedMethod<T> f = fn;
      t.methods_[name] = [f](Component& c, const Value& v) { f(static_cast<T&>(c), v); };
    }
    return t;
  }

  // The method of that name here or in a base table, or nullptr.
  const Method* Find(const std::string& name) const {
    for (const MethodTable* t = this; t; t = t->base_) {
      auto it = t->methods_.find(name);
      if (it != t->methods_.end()) return &it->second;
    }
    return nullptr;
  }

 private:
  const MethodTable* base_ = nullptr;
  std::unordered_map<std::string, Method> methods_;
};

}  // namespace engine
