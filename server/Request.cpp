/*
 * Turns a decoded form into a typed GameRequest, or into the reason it was refused.
 * ReadGameRequest picks the kind from "synctype" and then pulls the other fields through one
 * FieldReader, which remembers the first fault. Once a fault is set, later reads give empty texts
 * or zeros, so the fields are read straight through and the error is tested at the end.
 * ParseDecimal and IsPlainText check the bytes themselves and hold no state.
 */
#include "server/Request.h"

#include <limits>

namespace server {

namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Reads the fields of one form, remembering the first fault.
class FieldReader {
 public:
  // Keeps a reference, so the form must outlive the reader.
  explicit FieldReader(const Form& form) : form_(form) {}

  std::string Text(const char* name, size_t cap, bool allow_empty) {
    const std::string* value = Need(name);
    if (!value) return {};
    // The cap counts bytes, not characters, and is tested before IsPlainText walks the text.
    if (value->size() > cap) return Fail(name, "too long");
    if (!allow_empty && value->empty()) return Fail(name, "empty");
    if (!IsPlainText(*value)) return Fail(name, "not plain text");
    return *value;
  }

  int64_t Integer(const char* name, int64_t low, int64_t high) {
    const std::string* value = Need(name);
    if (!value) return 0;
    std::optional<int64_t> number = ParseDecimal(*value, low, high);
    if (!number) {
      Fail(name, "not an integer in range");
      return 0;
    }
    return *number;
  }

  // A text made only of the characters in allowed.
  std::string Chars(const char* name, size_t cap, std::string_view allowed) {
    // After a failed Text the value is empty, so the loop is skipped and the first error stands.
    // An empty field passes.
    std::string value = Text(name, cap, true);
    for (char c : value) {
      if (allowed.find(c) == std::string_view::npos) return Fail(name, "unexpected character");
    }
    return value;
  }

  bool Has(const char* name) const { return form_.Find(name) != nullptr; }

  // An optional text of the characters in allowed; empty when the form does not have it.
  std::string OptionalChars(const char* name, size_t cap, std::string_view allowed) {
    return Has(name) ? Chars(name, cap, allowed) : std::string();
  }
  const std::string& error() const { return error_; }

  // Keeps only the first fault. The empty string it returns lets the text readers fail in a single
  // return statement.
  std::string Fail(const char* name, const char* why) {
    if (error_.empty()) error_ = std::string("field ") + name + ": " + why;
    return {};
  }

 private:
  // Gives null for a missing field and also for a present one once an earlier read has failed.
  // This is what makes every read after a fault do nothing.
  const std::string* Need(const char* name) {
    const std::string* value = form_.Find(name);
    if (!value) Fail(name, "missing");
    return error_.empty() ? value : nullptr;
  }

  const Form& form_;
  std::string error_;
};

}  // namespace

// At most ten digits are taken, so value stays below 10^10 and cannot overflow before the range
// test. Leading zeros count as digits: "0000000026" gives 26, but one more zero refuses it. A lone
// "-" has no digits left and is refused, while "-0" gives 0.
std::optional<int64_t> ParseDecimal(const std::string& text, int64_t low, int64_t high) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == text.size() || text.size() - i > 10) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool IsPlainText(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte tells how many continuation bytes follow and holds the top bits of the code
    // point. For the bytes c3 a9, extra is 1 and code starts as 3; the next byte adds six bits, (3
    // << 6) | 0x29 = 0xe9.
    size_t extra;
    uint32_t code;
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
      code = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      code = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates, values past U+10FFFF and the C1 controls are refused.
    static constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by extra, which is at least 1 here. The bytes c0 af decode to 0x2f,
    // below the 0x80 that two bytes must reach, and are refused as overlong.
    if (code < kMinimum[extra] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff ||
        (code >= 0x80 && code < 0xa0)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

RequestResult ReadGameRequest(const Form& form) {
  FieldReader read(form);
  GameRequest request;
  // Read without the FieldReader because the kind decides which fields are asked for at all.
  const std::string* synctype = form.Find("synctype");
  if (!synctype) return {std::nullopt, "field synctype: missing"};
  if (*synctype == "branddata") {
    request.kind = GameRequest::Kind::kConfig;
  } else if (*synctype == "updatedata") {
    // The presence of "score" alone decides, so an upload that lost its score is read as a game
    // data request and not refused.
    request.kind = read.Has("score") ? GameRequest::Kind::kUpload : GameRequest::Kind::kGameData;
  } else {
    return {std::nullopt, "field synctype: unknown request"};
  }
  request.app_id = read.Integer("appId", kInt32Min, kInt32Max);
  request.phone_type = read.Text("phoneType", 16, false);
  if (read.error().empty() && request.phone_type != "android" && request.phone_type != "iphone") {
    read.Fail("phoneType", "neither android nor iphone");
  }
  if (request.kind == GameRequest::Kind::kConfig) {
    request.ver = read.Integer("ver", kInt32Min, kInt32Max);
  } else {
    request.phone_id = read.Text("phoneId", kMaxPhoneId, false);
    // A key sent empty passes and looks the same as one not sent. Capital hex digits are refused.
    request.device_key = read.OptionalChars("deviceKey", 64, "0123456789abcdef");
    if (request.kind == GameRequest::Kind::kUpload) {
      request.upload.gems = read.Integer("gems", 0, kInt32Max);
      request.upload.score = read.Integer("score", 0, kInt32Max);
      request.upload.level_stars = read.Chars("lStarString", kMaxLevelString, "0123456789|-");
      request.upload.level_scores = read.Chars("lScoreString", kMaxLevelString, "0123456789|-");
      // Only length and alphabet are checked here. The cap is (262144 * 4 + 2) / 3 = 349526
      // characters, just enough for 256 KiB without padding.
      request.upload.replay =
          read.OptionalChars("replay", kMaxReplayField,
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    }
    request.device.ratio = read.Chars("Ratio", kMaxRatio, "0123456789x");
    request.device.pname = read.Text("PName", kMaxPName, true);
    request.device.emails = read.Text("Emails", kMaxEmails, true);
  }
  // One test covers all reads above; a partly filled request is dropped with it.
  if (!read.error().empty()) return {std::nullopt, read.error()};
  return {std::move(request), ""};
}

}  // namespace server
