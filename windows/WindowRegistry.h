#pragma once
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Template.h"

// The template of each window class. content/ registers one per class next to its layout, so a
// page opens a window by naming the class alone (OpenWindow) and keeps no template of its own.
class WindowRegistry {
 public:
  using Maker = engine::Template (*)();
  struct Entry {
    std::type_index window;
    // The bake's group for the window's pictures: they load when it first opens.
    std::string group;
    Maker make;
  };

  // The template registered for the class, made on the first call after a state reset; an empty
  // template when the class has none.
  static const engine::Template& Find(std::type_index window);
  template <class W>
  static const engine::Template& Of() {
    return Find(typeid(W));
  }
  // Every registration in the order made (within one file, the order of its definitions).
  static const std::vector<Entry>& All();
  // Registers make as the template of window (one per class).
  static void Add(std::type_index window, std::string group, Maker make);
  // Forgets the templates made so far (they are made again when next asked for).
  static void Reset();
};

// Registers the template of window class W: define one at namespace scope beside its layout.
template <class W>
class WindowTemplate {
 public:
  WindowTemplate(const char* group, WindowRegistry::Maker make) {
    WindowRegistry::Add(typeid(W), group, make);
  }
};
