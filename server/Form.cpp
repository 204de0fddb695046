/*
 * Decodes URL-encoded form bodies in one pass and refuses a body at its first fault, giving the
 * reason. ParseForm() cuts the body at "&", splits each pair at its first "=", decodes both halves
 * with DecodeFormComponent() and only then checks names, lengths and repeats, so the limits on
 * names and values count decoded bytes.
 */
#include "server/Form.h"

namespace server {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

// The pointer leads into fields and holds only until they change.
const std::string* Form::Find(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::optional<std::string> DecodeFormComponent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must lie inside the text: "%4" stops here (0 + 2 >= 2), while "%41" passes and
      // gives 4 * 16 + 1 = 65, "A".
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = HexDigit(text[i + 1]);
      int lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

FormResult ParseForm(std::string_view body, const FormLimits& limits) {
  if (body.size() > limits.max_body) return {std::nullopt, "body too large"};
  Form form;
  // An empty body is a valid form without fields; the loop below would refuse it as an empty
  // field.
  if (body.empty()) return {form, ""};
  size_t start = 0;
  // "<=" lets the loop come round once more after a trailing "&": "a=1&" leaves an empty pair at
  // start 4, which is refused.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    if (pair.empty()) return {std::nullopt, "empty field"};
    if (form.fields.size() == limits.max_fields) return {std::nullopt, "too many fields"};
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return {std::nullopt, "field without \"=\""};
    std::optional<std::string> name = DecodeFormComponent(pair.substr(0, eq));
    std::optional<std::string> value = DecodeFormComponent(pair.substr(eq + 1));
    if (!name || !value) return {std::nullopt, "malformed escape"};
    if (name->empty() || name->size() > limits.max_name) return {std::nullopt, "bad field name"};
    for (char c : *name) {
      if (!IsNameChar(c)) return {std::nullopt, "bad field name"};
    }
    size_t cap = !limits.long_name.empty() && *name == limits.long_name ? limits.max_long_value
                                                                        : limits.max_value;
    if (value->size() > cap) return {std::nullopt, "field too long: " + *name};
    if (form.Find(*name)) return {std::nullopt, "repeated field: " + *name};
    form.fields.emplace_back(std::move(*name), std::move(*value));
    if (end == body.size()) break;
    start = end + 1;
  }
  return {std::move(form), ""};
}

}  // namespace server
