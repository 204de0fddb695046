#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Easing curves by name for tweens. The engine ships "linear"; the game registers its own family.
class Easing {
 public:
  // Maps progress t (normally 0..1) onto a value between start and end.
  using Curve = std::function<float(float start, float end, float t)>;

  // Adds a curve under a name, replacing any curve of that name ("linear" included).
  static void Register(const std::string& name, Curve curve);
  // The curve of that name, or nullptr when none is registered.
  static const Curve* Find(const std::string& name);
  // The registered names, sorted.
  static std::vector<std::string> Names();
};

}  // namespace engine
