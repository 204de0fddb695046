#pragma once
#include <optional>
#include <string>

// Reading of decimal integers sent by the server and the phone side.
class DecimalText {
 public:
  // The int of text: optional spaces, an optional sign, digits, optional spaces; none when the
  // text is anything else or out of the int range.
  static std::optional<int> Parse(const std::string& text);
};
