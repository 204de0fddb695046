/*
 * Decodes Ogg Vorbis to 16-bit samples with stb_vorbis and takes them through floats to
 * AudioWav::Encode, which builds the WAV buffer.
 */
#include "engine/audio/AudioOgg.h"

#include <cstdlib>

#include "engine/audio/AudioWav.h"

// The decoder's code comes from libstb natively, from engine/platform/web/Stb.cpp in the browser.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

std::vector<uint8_t> AudioOgg::ToWav(const std::vector<uint8_t>& ogg) {
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  const int frames = ogg.empty()
                         ? -1
                         : stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()),
                                                    &channels, &rate, &pcm);
  // An empty buffer also ends up here, its pcm still null, which free accepts.
  if (frames < 0 || channels <= 0) {
    std::free(pcm);
    return {};
  }
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  // 32768 keeps both ends within Encode's range: -32768 becomes exactly -1.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = pcm[i] / 32768.0f;
  std::free(pcm);
  return AudioWav::Encode(samples, rate, channels);
}

}  // namespace engine
