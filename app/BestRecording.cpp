/*
 * Hooks a callback into PhoneInterface that answers the session's recording so far as compressed,
 * URL-safe text for a score above the starting high score, and an empty string otherwise.
 */
#include "app/BestRecording.h"

#include <zlib.h>

#include "app/Recorder.h"
#include "data/GameData.h"
#include "platform/PhoneInterface.h"

BestRecording::BestRecording(const Recorder& recorder)
    : startHigh_(GameData::getHighScore(GameData::scoreMode_Index)) {
  // Captures recorder by reference, so it must outlive this object.
  PhoneInterface::Recording = [this, &recorder](int score) -> std::string {
    // A best made in an earlier session is not in this recording, nor one after it filled up.
    if (score <= startHigh_ || recorder.full()) return "";
    return Encode(recorder.Text());
  };
}

BestRecording::~BestRecording() { PhoneInterface::Recording = nullptr; }

std::string BestRecording::Encode(const std::string& text) {
  uLongf size = compressBound(uLong(text.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()),
                Z_BEST_COMPRESSION) != Z_OK ||
      size > kMaxBytes)
    return "";
  packed.resize(size);
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  // Rounds up: 1, 2 or 3 bytes give 2, 3 or 4 characters.
  out.reserve((packed.size() * 4 + 2) / 3);
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : packed) {
    // Old bits shift out at the top harmlessly; at most 12 are still pending.
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 63];
    }
  }
  // The 2 or 4 bits left are zero-filled on the right: a final 11 becomes 110000, 'w'.
  if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
  return out;
}
