#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"

class CEvent;

// A bound method: a target object (or none) plus a method. Two handlers are equal when they have
// the same target object and the same method, so an equal handler made later removes the first.
// The target is held by a handle: once it is destroyed the handler is skipped, never called.
template <class... Args>
class BoundMethod {
 public:
  using Function = std::function<void(Args...)>;

  BoundMethod() = default;

  // A member function of target; its identity is the member pointer itself.
  template <class T, class M, class... P>
  static BoundMethod Of(T* target, void (M::*method)(P...)) {
    static_assert(std::is_base_of_v<engine::Object, T>, "the target must be an engine object");
    static_assert(std::is_base_of_v<M, T>, "the method must belong to the target's class");
    static_assert(std::is_invocable_v<void (M::*)(P...), T*, Args...>, "wrong handler signature");
    BoundMethod b;
    b.target_ = target;
    b.hasTarget_ = true;
    b.type_ = &typeid(method);
    b.key_.assign(reinterpret_cast<const char*>(&method), sizeof(method));
    engine::Ref<T> ref(target);
    b.fn_ = [ref, method](Args... args) {
      if (T* t = ref.get()) (t->*method)(std::forward<Args>(args)...);
    };
    return b;
  }

  // A function standing for a method of target (a lambda); key names the method for equality.
  static BoundMethod Of(engine::Object* target, std::string key, Function fn) {
    BoundMethod b;
    b.target_ = target;
    b.hasTarget_ = true;
    b.key_ = std::move(key);
    b.fn_ = std::move(fn);
    return b;
  }

  // A function that belongs to no object; key is its identity for equality.
  static BoundMethod Free(std::string key, Function fn) {
    BoundMethod b;
    b.key_ = std::move(key);
    b.fn_ = std::move(fn);
    return b;
  }

  // The target object's handle (empty for a function with no object).
  const engine::Ref<engine::Object>& target() const { return target_; }
  // False once the target of a bound method is gone; a handler without a target stays callable.
  bool alive() const { return fn_ && (!hasTarget_ || !target_.empty()); }
  // Calls the handler when it is alive.
  void operator()(Args... args) const {
    if (alive()) fn_(std::forward<Args>(args)...);
  }

  friend bool operator==(const BoundMethod& a, const BoundMethod& b) {
    return a.hasTarget_ == b.hasTarget_ && a.target_ == b.target_ && *a.type_ == *b.type_ &&
           a.key_ == b.key_;
  }

 private:
  engine::Ref<engine::Object> target_;
  bool hasTarget_ = false;
  const std::type_info* type_ = &typeid(void);
  std::string key_;
  Function fn_;
};

// A plain handler: no argument, no result.
using EventHandlerFunction = BoundMethod<>;
// A data handler: takes the event record of the dispatch.
using DataEventHandlerFunction = BoundMethod<CEvent&>;
