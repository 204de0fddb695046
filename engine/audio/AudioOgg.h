#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Compressed clips: the browser build ships its sounds as Ogg Vorbis, and they are played from
// the same 16-bit WAV buffers as everywhere else.
class AudioOgg {
 public:
  // The clip as a 16-bit PCM WAV buffer; empty when the buffer is not Ogg Vorbis.
  static std::vector<uint8_t> ToWav(const std::vector<uint8_t>& ogg);
};

}  // namespace engine
