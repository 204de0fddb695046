#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Form fields of a POST, kept in the order they were added, sent as
// application/x-www-form-urlencoded.
class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  void Add(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }
  void Add(const std::string& name, int value) { Add(name, std::to_string(value)); }
  const std::vector<Field>& fields() const { return fields_; }
  bool empty() const { return fields_.empty(); }
  // "name=value&..." with letters, digits and "-._~" as they are, spaces as "+" and every other
  // byte as %XX.
  std::string Encoded() const;
  // One text encoded the same way.
  static std::string Encode(const std::string& text);

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
