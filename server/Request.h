#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/Form.h"

namespace server {

// What the device tells about itself with every game data request and upload.
struct DeviceInfo {
  std::string ratio;   // "Ratio": screen width "x" height
  std::string pname;   // "PName": the phone's name
  std::string emails;  // "Emails": the account name; stored, never logged
};

// The fields of a score upload.
struct Upload {
  int64_t score = 0;
  int64_t gems = 0;
  std::string level_stars;   // "lStarString"
  std::string level_scores;  // "lScoreString"
  std::string replay = {};   // "replay": the recording of the best score's game, still encoded
};

// One game request with every field checked and typed.
struct GameRequest {
  enum class Kind { kConfig, kGameData, kUpload };
  Kind kind = Kind::kConfig;
  int64_t app_id = 0;
  std::string phone_type;  // "android" or "iphone"
  int64_t ver = 0;         // configuration requests only
  std::string phone_id;    // game data and uploads
  std::string device_key;  // "deviceKey", game data and uploads; empty when not sent
  DeviceInfo device;
  Upload upload;  // uploads only
};

struct RequestResult {
  std::optional<GameRequest> request;
  std::string error;  // why the form was refused; empty when request is set
};

// Size caps of the single fields (bytes, after decoding).
inline constexpr size_t kMaxPhoneId = 128;
inline constexpr size_t kMaxRatio = 32;
inline constexpr size_t kMaxPName = 128;
inline constexpr size_t kMaxEmails = 256;
inline constexpr size_t kMaxLevelString = 4096;
// A recording: at most 256 KiB of zlib stream, in base64url without padding.
inline constexpr size_t kMaxReplayBytes = 256 * 1024;
inline constexpr size_t kMaxReplayField = (kMaxReplayBytes * 4 + 2) / 3;

// Reads a decoded form as one of the three requests: "synctype" picks the kind, "updatedata"
// with a "score" field is an upload. Every field the kind needs must be there and well formed:
// integers in plain decimal within 32 bits, texts valid UTF-8 without control characters and
// within their caps. Fields the kind does not use are ignored.
RequestResult ReadGameRequest(const Form& form);

// Parses a whole decimal integer ("-" allowed, no sign "+", no spaces) within [low, high].
std::optional<int64_t> ParseDecimal(const std::string& text, int64_t low, int64_t high);

// True when text is valid UTF-8 without control characters.
bool IsPlainText(const std::string& text);

}  // namespace server
