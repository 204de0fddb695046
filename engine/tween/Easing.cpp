#include "engine/tween/Easing.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

float Linear(float start, float end, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return start + (end - start) * t;
}

std::map<std::string, Easing::Curve>& Curves() {
  static std::map<std::string, Easing::Curve> curves{{"linear", Linear}};
  return curves;
}

}  // namespace

void Easing::Register(const std::string& name, Curve curve) {
  if (curve) Curves()[name] = std::move(curve);
}

const Easing::Curve* Easing::Find(const std::string& name) {
  auto& curves = Curves();
  auto it = curves.find(name);
  return it == curves.end() ? nullptr : &it->second;
}

std::vector<std::string> Easing::Names() {
  std::vector<std::string> names;
  for (auto& [name, curve] : Curves()) names.push_back(name);
  return names;
}

void Easing::Reset() {
  Curves().clear();
  Curves()["linear"] = Linear;
}

}  // namespace engine
