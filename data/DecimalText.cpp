/*
 * Reads a string as one signed decimal number in a single left-to-right pass, with no result
 * unless all of it fits.
 */
#include "data/DecimalText.h"

#include <cctype>
#include <climits>

std::optional<int> DecimalText::Parse(const std::string& text) {
  size_t i = 0, n = text.size();
  auto space = [&](size_t k) { return std::isspace(static_cast<unsigned char>(text[k])) != 0; };
  while (i < n && space(i)) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = i;
  long long value = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    // One past INT_MAX passes so -2147483648 can parse; stopping here keeps value from overflowing
    // on long digit runs.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (i == digits) return std::nullopt;
  while (i < n && space(i)) ++i;
  if (i != n) return std::nullopt;
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}
