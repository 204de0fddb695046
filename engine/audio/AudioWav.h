#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// The facts of a PCM RIFF WAV buffer.
struct WavInfo {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  size_t dataOffset = 0;  // byte offset of the first sample
  size_t dataBytes = 0;
  // Frames (one sample per channel) in the buffer.
  size_t frames() const {
    return channels && bitsPerSample ? dataBytes / (channels * bitsPerSample / 8) : 0;
  }
  double seconds() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

// Reading and writing RIFF WAV buffers in memory.
class AudioWav {
 public:
  // A 16-bit PCM WAV buffer from samples in [-1, 1], interleaved when there are several channels;
  // values outside the range are clamped.
  static std::vector<uint8_t> Encode(const std::vector<float>& samples, int sampleRate,
                                     int channels);
  // The header of an uncompressed PCM WAV buffer, or nothing when the buffer is not one.
  static std::optional<WavInfo> Parse(const uint8_t* data, size_t size);
  static std::optional<WavInfo> Parse(const std::vector<uint8_t>& wav) {
    return Parse(wav.data(), wav.size());
  }
  // The interleaved samples of a 16-bit PCM WAV buffer; empty for any other buffer.
  static std::vector<int16_t> Samples16(const std::vector<uint8_t>& wav);
};

}  // namespace engine
