/*
 * Builds 16-bit WAV bytes with Encode and reads them back with Parse, for format and length, and
 * Samples16, for the sample values. The later tests patch an encoded buffer at fixed byte offsets,
 * so they depend on Encode putting the "fmt " chunk at byte 12 and the "data" chunk at byte 36.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/audio/AudioWav.h"

using engine::AudioWav;

namespace {

TEST(AudioWav, EncodeThenParseGivesBackFormatLengthAndSamples) {
  // Interleaved stereo: left runs up, right down; 1.5 and -2 must clamp to full scale.
  const std::vector<float> samples = {0.0f, 0.0f, 0.5f, -0.5f, 1.5f, -2.0f};
  const auto wav = AudioWav::Encode(samples, 22050, 2);
  auto info = AudioWav::Parse(wav);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, 22050);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->bitsPerSample, 16);
  EXPECT_EQ(info->frames(), 3u);
  EXPECT_DOUBLE_EQ(info->seconds(), 3.0 / 22050);
  // Samples are clamped to -1..1, scaled by 32767 and rounded: 0.5 gives 16383.5 and so 16384,
  // while -2 ends at -32767, not -32768.
  EXPECT_EQ(AudioWav::Samples16(wav), (std::vector<int16_t>{0, 0, 16384, -16384, 32767, -32767}));
}

TEST(AudioWav, ParseSkipsUnknownChunksIncludingOddSizedOnes) {
  auto wav = AudioWav::Encode({0.25f, -0.25f}, 44100, 1);
  // A "LIST" chunk of 3 bytes plus its pad byte, between "fmt " and "data".
  const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is 12 bytes of RIFF header, 8 of chunk header and 16 of format body. The RIFF size
  // field keeps its old value, so Parse must accept more bytes than it states.
  wav.insert(wav.begin() + 36, extra.begin(), extra.end());
  auto info = AudioWav::Parse(wav);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->frames(), 2u);
  EXPECT_EQ(AudioWav::Samples16(wav), (std::vector<int16_t>{8192, -8192}));
}

TEST(AudioWav, ParseRejectsWhatIsNotPcmWav) {
  const auto good = AudioWav::Encode({0.1f, 0.2f}, 44100, 1);
  auto compressed = good;
  compressed[20] = 3;  // format tag: IEEE float
  auto noData = good;
  // With its id overwritten, the sample chunk is passed over like an unknown one and no data is
  // found.
  std::memcpy(noData.data() + 36, "junk", 4);
  auto riffOnly = std::vector<uint8_t>(good.begin(), good.begin() + 12);
  auto notWave = good;
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
                        {"compressed", compressed},
                        {"no data chunk", noData},
                        {"header only", riffOnly},
                        {"not WAVE", notWave}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(AudioWav::Parse(c.bytes));
    EXPECT_TRUE(AudioWav::Samples16(c.bytes).empty());
  }
}

}  // namespace
