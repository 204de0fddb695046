/*
 * Builds a urlencoded form body, encoding each name and value on its own so that a "&" or "="
 * inside one is not taken for a separator.
 */
#include "engine/web/WebForm.h"

namespace engine {

std::string WebForm::Encode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += char(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits come first: "&" is 0x26, so it becomes "%26".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string WebForm::Encoded() const {
  std::string out;
  for (const Field& f : fields_) {
    if (!out.empty()) out += '&';
    out += Encode(f.first) + '=' + Encode(f.second);
  }
  return out;
}

}  // namespace engine
