#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Params;
// Parameter tables are shared: a timer's update and completion calls may hold the same table.
using ParamsPtr = std::shared_ptr<Params>;

// A small variant: none, bool, int, float, string, vector, object handle or parameter table.
class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec3,
                               Ref<SceneObject>, ParamsPtr>;

  Value() = default;
  Value(bool v) : v_(v) {}
  Value(int v) : v_(v) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(static_cast<float>(v)) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(Vec3 v) : v_(v) {}
  Value(Ref<SceneObject> v) : v_(v) {}
  Value(ParamsPtr v) : v_(std::move(v)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(v_); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v_);
  }

  // Readers with a fallback; numbers convert between int, float and bool.
  bool AsBool(bool fallback = false) const;
  int AsInt(int fallback = 0) const;
  float AsFloat(float fallback = 0) const;
  std::string AsString(const std::string& fallback = "") const;
  Vec3 AsVec3(Vec3 fallback = {}) const;
  Ref<SceneObject> AsObject() const;
  ParamsPtr AsParams() const;

  // A short readable form for logs and dumps.
  std::string ToString() const;
  const Storage& storage() const { return v_; }

 private:
  Storage v_;
};

// The parameter table: string keys to values. A missing key reads as absent, never throws.
class Params {
 public:
  Params() = default;
  Params(std::initializer_list<std::pair<const std::string, Value>> init) : entries_(init) {}
  static ParamsPtr Make(std::initializer_list<std::pair<const std::string, Value>> init = {}) {
    return std::make_shared<Params>(init);
  }

  bool Has(const std::string& key) const { return entries_.count(key) != 0; }
  // The value of a key, or a none value when it is absent.
  const Value& Get(const std::string& key) const;
  void Set(const std::string& key, Value v) { entries_[key] = std::move(v); }
  void Remove(const std::string& key) { entries_.erase(key); }
  size_t size() const { return entries_.size(); }

  bool GetBool(const std::string& key, bool fallback = false) const {
    return Get(key).AsBool(fallback);
  }
  int GetInt(const std::string& key, int fallback = 0) const { return Get(key).AsInt(fallback); }
  float GetFloat(const std::string& key, float fallback = 0) const {
    return Get(key).AsFloat(fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback = "") const {
    return Get(key).AsString(fallback);
  }

  const std::map<std::string, Value>& entries() const { return entries_; }

 private:
  std::map<std::string, Value> entries_;
};

}  // namespace engine
