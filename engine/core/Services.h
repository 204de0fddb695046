#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// The engine's process-wide services (log, clock, random source, settings, overlay, dump
// sections, phone bridge and messages, preference store, audio, device facts, data folder,
// easing curves) as one object the program owns: it holds one instance of each. Every service
// keeps its state in a Service<T> slot beside its own code, and its static entry points
// (Log::Write, Clock::Now, PrefStore::Current, ...) reach the instance of the installed Services,
// so callers need no handle passed down.
class Services {
 public:
  // Makes a fresh instance of every service and installs this object; the one installed before
  // comes back when this one is destroyed.
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The installed services; without one installed, a default the process makes at first use.
  static Services& Current();
  // Replaces every instance with a fresh one, as a new program starts with.
  void Renew();

  // The instance in slot `index` (made when the slot was registered after this object).
  void* Slot(size_t index);

 private:
  void Drop();

  std::vector<std::shared_ptr<void>> slots_;
  Services* previous_ = nullptr;
};

namespace detail {
using ServiceFactory = std::shared_ptr<void> (*)();
// Adds a slot every Services object fills with factory(); answers its index.
size_t AddServiceSlot(ServiceFactory factory);
}  // namespace detail

// One service's state T in every Services object. Define it at namespace scope beside the code
// that uses it; get() answers the installed Services' instance.
template <class T>
class Service {
 public:
  Service()
      : index_(detail::AddServiceSlot(
            []() -> std::shared_ptr<void> { return std::make_shared<T>(); })) {}
  T& get() const { return *static_cast<T*>(Services::Current().Slot(index_)); }

 private:
  size_t index_;
};

}  // namespace engine
