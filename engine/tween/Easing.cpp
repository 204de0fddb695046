/*
 * Keeps one shared table of curves by name, seeded with "linear", which clamps t to 0..1.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <map>

#include "engine/core/Services.h"

namespace engine {
namespace {

float Linear(float start, float end, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return start + (end - start) * t;
}

struct Curves_ {
  std::map<std::string, Easing::Curve> byName{{"linear", Linear}};
};
const Service<Curves_> g_curves;
std::map<std::string, Easing::Curve>& Curves() { return g_curves.get().byName; }

}  // namespace

void Easing::Register(const std::string& name, Curve curve) {
  // An empty function is ignored, so a curve returned by Find can be called.
  if (curve) Curves()[name] = std::move(curve);
}

const Easing::Curve* Easing::Find(const std::string& name) {
  auto& curves = Curves();
  auto it = curves.find(name);
  // Points into the map: registering other names leaves it valid, registering this name changes
  // the curve behind it.
  return it == curves.end() ? nullptr : &it->second;
}

std::vector<std::string> Easing::Names() {
  std::vector<std::string> names;
  for (auto& [name, curve] : Curves()) names.push_back(name);
  return names;
}

}  // namespace engine
