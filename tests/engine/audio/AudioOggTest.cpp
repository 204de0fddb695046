/*
 * Runs a stereo tone through the WAV encoder, a temporary file, the external oggenc tool and
 * AudioOgg::ToWav, then compares the decoded samples with the floats they came from. Bytes that
 * hold no Ogg Vorbis stream must give an empty result instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioOgg.h"
#include "engine/audio/AudioWav.h"

using engine::AudioOgg;
using engine::AudioWav;

namespace {

// A file that can't be opened reads as no bytes.
std::vector<uint8_t> Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clip compressed the way the browser build compresses its sounds (oggenc, from deps.sh),
// decoded back: same rate, channels and length, and the same tone within the codec's loss.
TEST(AudioOgg, DecodesWhatTheBuildEncodes) {
  const int rate = 44100, frames = rate / 2;
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    // Left and right differ in pitch and level, so swapped or mixed channels would show up as a
    // large error.
    samples.push_back(0.5f * std::sin(2 * M_PI * 440 * i / rate));
    samples.push_back(0.25f * std::sin(2 * M_PI * 660 * i / rate));
  }
  const auto dir =
      std::filesystem::path(::testing::TempDir()) / ("pairlink-ogg-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    const auto wav = AudioWav::Encode(samples, rate, 2);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before oggenc reads it.
    std::ofstream((dir / "in.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  }
  const std::string cmd =
      "oggenc -Q -q 4 -o '" + (dir / "in.ogg").string() + "' '" + (dir / "in.wav").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "oggenc (vorbis-tools) is needed: scripts/deps.sh";
  const auto decoded = AudioOgg::ToWav(Slurp(dir / "in.ogg"));
  std::filesystem::remove_all(dir);

  const auto info = AudioWav::Parse(decoded);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->sampleRate, rate);
  EXPECT_EQ(info->channels, 2);
  EXPECT_EQ(info->frames(), static_cast<size_t>(frames));
  const auto pcm = AudioWav::Samples16(decoded);
  ASSERT_EQ(pcm.size(), samples.size());
  double error = 0, signal = 0;
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Scales 16-bit samples back to the input's range: 16384 becomes 0.5.
    const double d = pcm[i] / 32768.0 - samples[i];
    error += d * d;
    signal += samples[i] * samples[i];
  }
  EXPECT_LT(error / signal, 0.01);  // better than 20 dB signal to noise
}

TEST(AudioOgg, WhatIsNotOggVorbisGivesNothing) {
  const auto wav = AudioWav::Encode({0.1f, 0.2f}, 44100, 1);
  // Nothing at all, a valid WAV, and an Ogg page mark cut off after 8 bytes, short of a full page
  // header.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{}, wav, std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 2, 0, 0}})
    EXPECT_TRUE(AudioOgg::ToWav(bytes).empty());
}

}  // namespace
