#pragma once
#include <string>

class Recorder;

// While a session is recorded, its uploads carry the recording when the session made the score
// they send: deflated, base64url, at most kMaxBytes deflated (a larger one is left out).
class BestRecording {
 public:
  static constexpr size_t kMaxBytes = 256 * 1024;

  // Offers recorder's script from now on, until the object goes.
  explicit BestRecording(const Recorder& recorder);
  ~BestRecording();
  BestRecording(const BestRecording&) = delete;
  BestRecording& operator=(const BestRecording&) = delete;

  // text deflated and in base64url without padding; empty when it would be over kMaxBytes.
  static std::string Encode(const std::string& text);

 private:
  int startHigh_;  // the high score the session started with
};
