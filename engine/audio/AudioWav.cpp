/*
 * Converts between float samples and WAV bytes in memory. Encode writes a fixed 44-byte header and
 * then the samples; Parse walks the chunks of a buffer to find the format and where the samples
 * lie, and Samples16 relies on it before copying them out. Numbers are put together byte by byte,
 * so the host's byte order does not matter.
 */
#include "engine/audio/AudioWav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Lowest byte first: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
uint32_t Get32(const uint8_t* p) {
  // The top byte is widened to unsigned before its shift, because shifting it as an int could
  // reach the sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

std::vector<uint8_t> AudioWav::Encode(const std::vector<float>& samples, int sampleRate,
                                      int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own tag and length field: 44 - 8 = 36 bytes plus the samples.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz in stereo gives 176400 and 4.
  Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  const size_t header = out.size();
  out.resize(header + dataBytes);
  uint8_t* p = out.data() + header;
  for (float s : samples) {
    // The cast below cuts toward zero, so half a step is added away from zero first: 0.5 scales to
    // 16383.5 and is stored as 16384, -0.5 as -16384.
    const float scaled = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    const auto v =
        static_cast<uint16_t>(static_cast<int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f)));
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
  }
  return out;
}

std::optional<WavInfo> AudioWav::Parse(const uint8_t* data, size_t size) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WavInfo info;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    const size_t length = Get32(chunk + 4);
    const size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || body + 16 > size) return std::nullopt;
      if (Get16(data + body) != 1) return std::nullopt;  // compressed formats are not ours
      info.channels = Get16(data + body + 2);
      info.sampleRate = static_cast<int>(Get32(data + body + 4));
      info.bitsPerSample = Get16(data + body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || body > size) return std::nullopt;
      info.dataOffset = body;
      // A data chunk cut short yields what is there: a length of 1000 with 600 bytes left gives
      // 600.
      info.dataBytes = std::min(length, size - body);
      if (info.channels <= 0 || info.sampleRate <= 0 ||
          (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 &&
           info.bitsPerSample != 32))
        return std::nullopt;
      return info;
    }
    // A 5-byte body at offset 20 puts the next chunk at 26.
    pos = body + length + (length & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

std::vector<int16_t> AudioWav::Samples16(const std::vector<uint8_t>& wav) {
  auto info = Parse(wav);
  if (!info || info->bitsPerSample != 16) return {};
  // An odd last byte is dropped by the division.
  std::vector<int16_t> out(info->dataBytes / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(Get16(wav.data() + info->dataOffset + 2 * i));
  return out;
}

}  // namespace engine
