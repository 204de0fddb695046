#include "windows/WindowRegistry.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/StateRegistry.h"

namespace {

// Function-local, so the registrations of other files' statics find it whatever the order.
std::vector<WindowRegistry::Entry>& Entries() {
  static std::vector<WindowRegistry::Entry> entries;
  return entries;
}

std::map<std::type_index, engine::Template>& Made() {
  static std::map<std::type_index, engine::Template> made;
  return made;
}

}  // namespace

// Each test makes the templates again, as a fresh program does.
const engine::StateReset kWindowRegistryReset(&WindowRegistry::Reset);

const engine::Template& WindowRegistry::Find(std::type_index window) {
  auto& made = Made();
  auto it = made.find(window);
  if (it != made.end()) return it->second;
  const auto& entries = Entries();
  auto e = std::find_if(entries.begin(), entries.end(),
                        [&](const Entry& entry) { return entry.window == window; });
  return made.emplace(window, e != entries.end() ? e->make() : engine::Template()).first->second;
}

const std::vector<WindowRegistry::Entry>& WindowRegistry::All() { return Entries(); }

void WindowRegistry::Add(std::type_index window, std::string group, Maker make) {
  Entries().push_back({window, std::move(group), make});
}

void WindowRegistry::Reset() { Made().clear(); }
