#include "engine/core/Services.h"

#include "engine/core/StateRegistry.h"

namespace engine {
namespace {
// Function-local, so slots defined in other files' static objects can register in any order.
std::vector<detail::ServiceFactory>& Factories() {
  static std::vector<detail::ServiceFactory> factories;
  return factories;
}
std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}
Services* g_installed = nullptr;
}  // namespace

size_t detail::AddServiceSlot(ServiceFactory factory) {
  Factories().push_back(factory);
  return Factories().size() - 1;
}

Services::Services() : previous_(g_installed) {
  Renew();
  g_installed = this;
}

Services::~Services() {
  // Still installed while the instances go, so what they do on the way out reaches their peers.
  Drop();
  if (g_installed == this) g_installed = previous_;
}

Services& Services::Current() {
  if (g_installed) return *g_installed;
  // Made on first use and never destroyed: static objects of other files may still log or read
  // the clock while the process exits.
  static Services* fallback = new Services;
  return *fallback;
}

void Services::Renew() {
  Drop();
  for (auto factory : Factories()) slots_.push_back(factory());
}

void Services::Drop() {
  // Newest first, each taken out of the list before it goes, so a service may still reach the
  // others from its destructor.
  while (!slots_.empty()) {
    std::shared_ptr<void> last = std::move(slots_.back());
    slots_.pop_back();
    last.reset();
  }
}

void* Services::Slot(size_t index) {
  while (slots_.size() <= index) slots_.push_back(Factories()[slots_.size()]());
  return slots_[index].get();
}

StateReset::StateReset(void (*reset)()) { Resets().push_back(reset); }

void ResetAllState() {
  Services::Current().Renew();
  for (auto reset : Resets()) reset();
}

}  // namespace engine
