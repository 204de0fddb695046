#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Limits of one form body; everything beyond them is refused, never truncated.
struct FormLimits {
  size_t max_body = 8192;
  size_t max_fields = 32;
  size_t max_name = 32;
  size_t max_value = 4096;
  // One field that may be longer (a recording), with its own cap; none when empty.
  std::string_view long_name = {};
  size_t max_long_value = 0;
};

// An application/x-www-form-urlencoded body split into decoded fields, in their order.
struct Form {
  std::vector<std::pair<std::string, std::string>> fields;

  // The decoded value of a field, or none when the body did not carry it.
  const std::string* Find(std::string_view name) const;
};

struct FormResult {
  std::optional<Form> form;
  std::string error;  // why the body was refused; empty when form is set
};

// Splits and decodes a form body strictly: every pair is "name=value", names are letters, digits
// and "_", "%" is followed by two hex digits, "+" is a space, no name appears twice and no limit
// is passed. Any other body is refused with a reason.
FormResult ParseForm(std::string_view body, const FormLimits& limits = {});

// Percent-decodes one form component ("+" is a space); none when an escape is malformed.
std::optional<std::string> DecodeFormComponent(std::string_view text);

}  // namespace server
