#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "content/audio/AudioContent.h"
#include "content/audio/PcmBuffer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Log.h"

using engine::Audio;
using engine::AudioWav;

namespace {

struct Stats {
  double seconds = 0;
  int channels = 0;
  int peak = 0;         // largest |sample|
  double mean = 0;      // per channel, the largest |mean|, full scale 1
  double rmsDb = -200;  // dBFS
  int firstAbs = 0, lastAbs = 0;
};

Stats Measure(const std::vector<uint8_t>& wav) {
  Stats s;
  auto info = AudioWav::Parse(wav);
  if (!info) return s;
  const auto pcm = AudioWav::Samples16(wav);
  s.seconds = info->seconds();
  s.channels = info->channels;
  const size_t frames = info->frames();
  double energy = 0;
  for (int c = 0; c < s.channels; ++c) {
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
      const int v = pcm[i * s.channels + c];
      sum += v;
      energy += static_cast<double>(v) * v;
      s.peak = std::max(s.peak, std::abs(v));
    }
    s.mean = std::max(s.mean, std::fabs(sum / frames / 32768.0));
    s.firstAbs = std::max(s.firstAbs, std::abs(static_cast<int>(pcm[c])));
    s.lastAbs = std::max(s.lastAbs, std::abs(static_cast<int>(pcm[(frames - 1) * s.channels + c])));
  }
  s.rmsDb = 20 * std::log10(std::sqrt(energy / pcm.size()) / 32768.0);
  return s;
}

class AudioContentTest : public ::testing::Test {
 protected:
  // Rendering every sound is the slow part; do it once for all cases.
  static void SetUpTestSuite() {
    ResetAllState();
    AudioContent::RegisterAll();
  }
};

TEST_F(AudioContentTest, EveryEffectIsRegisteredAndSoundsLikeAFinishedClip) {
  struct Case {
    const char* id;
    double minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"ButtobClip", 0.03, 0.12},   {"ClickClip", 0.05, 0.15},  {"LightClip", 0.4, 1.2},
      {"LevelClearClip", 1.5, 3.5}, {"GameOverClip", 1.5, 3.5}, {"HumerClip", 0.2, 0.8},
      {"HintClip", 0.5, 1.5},       {"NoMoreClip", 0.6, 1.6},   {"BombClip", 0.1, 0.4},
      {"FrushClip", 0.4, 1.0},      {"CrushClip", 0.4, 1.0},    {"CancelClip", 0.12, 0.4},
  };
  ASSERT_EQ(AudioContent::Effects().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto* wav = Audio::ClipData(c.id);
    ASSERT_NE(wav, nullptr);
    const Stats s = Measure(*wav);
    EXPECT_EQ(s.channels, 1);
    EXPECT_GE(s.seconds, c.minSeconds);
    EXPECT_LE(s.seconds, c.maxSeconds);
    EXPECT_LT(s.peak, 32767);      // below full scale: nothing clips
    EXPECT_GT(s.peak, 32768 / 8);  // and loud enough to be heard at half volume
    EXPECT_LT(s.mean, 0.002);
    EXPECT_GT(s.rmsDb, -36.0);
    EXPECT_LT(s.rmsDb, -6.0);
    // A one-shot starts and ends at silence, so it never clicks on or off.
    EXPECT_LE(s.firstAbs, 16);
    EXPECT_LE(s.lastAbs, 16);
  }
}

TEST_F(AudioContentTest, MusicIsALongStereoLoopThatJoinsWithoutAClick) {
  const auto* wav = Audio::ClipData(AudioContent::MusicId());
  ASSERT_NE(wav, nullptr);
  const Stats s = Measure(*wav);
  EXPECT_EQ(s.channels, 2);
  EXPECT_GE(s.seconds, 30.0);
  EXPECT_LT(s.peak, 32767);
  EXPECT_LT(s.mean, 0.002);
  EXPECT_GT(s.rmsDb, -30.0);
  EXPECT_LT(s.rmsDb, -12.0);

  // The step from the last frame to the first must look like any other step of the tune, and the
  // sound must not dip there (a fade at either end would be heard as a gap on every loop).
  const auto pcm = AudioWav::Samples16(*wav);
  const size_t frames = pcm.size() / 2;
  const double overall = std::pow(10.0, s.rmsDb / 20) * 32768;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    std::vector<int> steps;
    for (size_t i = 1; i < frames; ++i)
      steps.push_back(std::abs(pcm[i * 2 + c] - pcm[(i - 1) * 2 + c]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    const int typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(pcm[c] - pcm[(frames - 1) * 2 + c]), typical);
    auto rms = [&](size_t from, size_t count) {
      double e = 0;
      for (size_t i = from; i < from + count; ++i)
        e += static_cast<double>(pcm[i * 2 + c]) * pcm[i * 2 + c];
      return std::sqrt(e / count);
    };
    EXPECT_GT(rms(0, 256), 0.25 * overall);
    EXPECT_GT(rms(frames - 256, 256), 0.25 * overall);
  }
}

TEST_F(AudioContentTest, RenderingIsRepeatable) {
  const auto& bomb = AudioContent::Effects()[8];
  ASSERT_STREQ(bomb.id, "BombClip");
  EXPECT_EQ(bomb.render().ToWav(), *Audio::ClipData("BombClip"));
}

TEST(PcmBuffer, LoopFoldsWhatPassesTheEndOntoTheStartAndOneShotDropsIt) {
  const std::vector<float> ramp = {1, 2, 3, 4, 5};
  PcmBuffer loop(4, 1, true), once(4, 1, false);
  loop.Mix(ramp, 2, 1.0f, 0);
  once.Mix(ramp, 2, 1.0f, 0);
  // Five samples from frame 2 of four: frame 2 is reached twice.
  EXPECT_EQ(loop.samples(), (std::vector<float>{3, 4, 1 + 5, 2}));
  EXPECT_EQ(once.samples(), (std::vector<float>{0, 0, 1, 2}));
  loop.Add(-1, 10);  // before the start folds to the last frame
  EXPECT_FLOAT_EQ(loop.samples()[3], 12);
}

TEST(PcmBuffer, FinishSetsThePeakAndRemovesAnOffset) {
  PcmBuffer b(PcmBuffer::Frames(0.2), 1, false);
  for (size_t i = 0; i < b.frames(); ++i)
    b.Add(static_cast<long long>(i), 0.3f + 0.2f * std::sin(i * 0.05f));
  b.Finish(-6);
  float peak = 0;
  double sum = 0;
  for (float s : b.samples()) peak = std::max(peak, std::fabs(s)), sum += s;
  EXPECT_NEAR(peak, std::pow(10.0f, -6 / 20.0f), 1e-5);
  EXPECT_LT(std::fabs(sum / b.frames()), 0.01);
  EXPECT_EQ(b.samples().front(), 0.0f);
  EXPECT_EQ(b.samples().back(), 0.0f);
}

}  // namespace
