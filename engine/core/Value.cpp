/*
 * Reads the variant behind Value as a requested type, prints it, and looks up table entries. The
 * readers try the stored types in turn and end at a fallback, so a mismatch is never an error.
 * Params::Get feeds them: a missing key gives a none value, which makes every typed getter answer
 * its fallback.
 */
#include "engine/core/Value.h"

#include <sstream>

#include "engine/core/SceneObject.h"

namespace engine {

bool Value::AsBool(bool fallback) const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  if (auto p = std::get_if<int>(&v_)) return *p != 0;
  if (auto p = std::get_if<float>(&v_)) return *p != 0;
  return fallback;
}

// Strings are not parsed: a stored "5" gives the fallback.
int Value::AsInt(int fallback) const {
  if (auto p = std::get_if<int>(&v_)) return *p;
  // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The float must fit an int, as the language
  // leaves the result undefined otherwise.
  if (auto p = std::get_if<float>(&v_)) return static_cast<int>(*p);
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1 : 0;
  return fallback;
}

float Value::AsFloat(float fallback) const {
  if (auto p = std::get_if<float>(&v_)) return *p;
  if (auto p = std::get_if<int>(&v_)) return static_cast<float>(*p);
  if (auto p = std::get_if<bool>(&v_)) return *p ? 1.0f : 0.0f;
  return fallback;
}

std::string Value::AsString(const std::string& fallback) const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  return fallback;
}

Vec3 Value::AsVec3(Vec3 fallback) const {
  if (auto p = std::get_if<Vec3>(&v_)) return *p;
  return fallback;
}

Ref<SceneObject> Value::AsObject() const {
  if (auto p = std::get_if<Ref<SceneObject>>(&v_)) return *p;
  return {};
}

ParamsPtr Value::AsParams() const {
  if (auto p = std::get_if<ParamsPtr>(&v_)) return *p;
  return nullptr;
}

std::string Value::ToString() const {
  std::ostringstream s;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Resolved at compile time for each alternative; the last branch is left for ParamsPtr,
        // where a null table prints as "{0 entries}".
        if constexpr (std::is_same_v<T, std::monostate>)
          s << "none";
        else if constexpr (std::is_same_v<T, bool>)
          s << (v ? "true" : "false");
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
          s << v;
        else if constexpr (std::is_same_v<T, std::string>)
          s << v;
        else if constexpr (std::is_same_v<T, Vec3>)
          s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
        else if constexpr (std::is_same_v<T, Ref<SceneObject>>)
          s << (v ? v->name() : std::string("none"));
        else
          s << "{" << (v ? v->size() : 0) << " entries}";
      },
      v_);
  return s.str();
}

const Value& Params::Get(const std::string& key) const {
  // Static, so the reference handed out for a missing key stays valid after the call.
  static const Value none;
  auto it = entries_.find(key);
  return it == entries_.end() ? none : it->second;
}

}  // namespace engine
