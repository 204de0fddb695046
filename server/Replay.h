#pragma once

#include <optional>
#include <string>

namespace server {

// The largest script a recording may inflate to.
inline constexpr size_t kMaxReplayScript = 8 * 1024 * 1024;

// Decodes base64url without padding ("=" is refused); none when the text is not of that form.
std::optional<std::string> DecodeBase64Url(const std::string& text);
std::string EncodeBase64Url(const std::string& bytes);

// Inflates a zlib stream of at most cap bytes inflated; none when it is damaged or larger.
std::optional<std::string> Inflate(const std::string& bytes, size_t cap = kMaxReplayScript);
std::string Deflate(const std::string& text);

struct ReplayScript {
  std::optional<std::string> script;  // what the replay runs
  std::string error;                  // why the recording was refused
};

// Reads a recording as the game sent it and keeps only what a replay of play needs: it must
// start with the recorded session's header, and every line is a comment or one of the driver's
// play commands (touches, keys, frames, waits, pauses, focus, quit). Dumps are dropped; a
// screenshot or any other command refuses the whole recording.
ReplayScript ReadRecording(const std::string& encoded);

}  // namespace server
