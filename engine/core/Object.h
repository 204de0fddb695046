#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct Slot {
  Object* object = nullptr;
  uint64_t generation = 0;
};
// Every handle lookup reads this table, so it is a plain global the lookup can inline. It is
// zero before any dynamic initialisation and never freed, so objects made or dropped by other
// files' statics find it whatever the order. A bare array rather than a std::vector: not every
// standard library can make a vector at compile time.
struct SlotTable {
  Slot* slots;
  uint32_t size;
  uint32_t capacity;
};
extern constinit SlotTable g_slotTable;
}  // namespace detail

// Base of everything a Ref can point at (scene objects and components). Each live object holds a
// slot in a global table; destroying it bumps the slot's generation so old handles read empty.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t slot() const { return slot_; }
  uint64_t generation() const { return generation_; }

  // The live object of a slot and generation, or nullptr.
  static Object* Resolve(uint32_t slot, uint64_t generation) {
    // Slot 0 is never handed out and keeps generation 0, so a default handle never resolves.
    const detail::SlotTable& table = detail::g_slotTable;
    if (slot >= table.size) return nullptr;
    const detail::Slot& s = table.slots[slot];
    return s.generation == generation ? s.object : nullptr;
  }
  // Live objects right now (for leak checks in tests).
  static int LiveCount();

 private:
  uint32_t slot_;
  uint64_t generation_;
};

// A weak, generation-checked handle. It reads as empty once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
    if (p) {
      slot_ = static_cast<const Object*>(p)->slot();
      gen_ = static_cast<const Object*>(p)->generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(slot_, gen_)); }
  // The object as its base, for a holder that knows T by name only.
  Object* object() const { return Object::Resolve(slot_, gen_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() { slot_ = 0, gen_ = 0; }

  // A handle of a derived type, empty when the object is not one.
  template <class U>
  Ref<U> Cast() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  // Identity of the object the handle was made for, even after it is gone.
  friend bool operator==(const Ref& a, const Ref& b) {
    return a.slot_ == b.slot_ && a.gen_ == b.gen_;
  }
  bool Is(const Object* p) const {
    return p ? (slot_ == p->slot() && gen_ == p->generation()) : gen_ == 0;
  }

 private:
  uint32_t slot_ = 0;
  uint64_t gen_ = 0;
};

}  // namespace engine
