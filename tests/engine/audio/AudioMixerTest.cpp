#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/CleanState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

std::vector<uint8_t> Tone(double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(i * 0.05f);
  return AudioWav::Encode(s, 44100, 1);
}

// SDL's disk driver writes what the device really receives to a file: the helpers below play a
// ramp (every frame different and never 0, at the device's rate so the mixer converts nothing)
// into it and read back its left channel.
std::string UseDiskDevice(const std::string& name) {
  const std::string out = ::testing::TempDir() + name + std::to_string(getpid()) + ".raw";
  std::remove(out.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  return out;
}

bool RegisterRamp() {
  std::vector<float> ramp(44100 * 4 * 2);
  for (size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = 0.05f + 0.9f * static_cast<float>(i / 2 % 9973) / 9973;
  return Audio::RegisterClip("ramp", AudioWav::Encode(ramp, 44100, 2));
}

std::vector<int16_t> TakeLeftChannel(const std::string& out) {
  std::vector<int16_t> pcm;
  if (FILE* f = std::fopen(out.c_str(), "rb")) {
    int16_t v[2];
    while (std::fread(v, sizeof v, 1, f) == 1) pcm.push_back(v[0]);
    std::fclose(f);
  }
  std::remove(out.c_str());
  return pcm;
}

// The real mixer on SDL's dummy driver: it consumes sound in real time without a device.
class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::RegisterClip("tick", Tone(0.03)));
    ASSERT_TRUE(Audio::RegisterClip("tune", Tone(1.0)));
  }
  void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  AudioMixer* mixer() { return dynamic_cast<AudioMixer*>(&Audio::backend()); }
  // Waits in real time for the mixer to finish a voice.
  bool WaitUntilDone(uint64_t voice) {
    for (int i = 0; i < 300 && Audio::Playing(voice); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !Audio::Playing(voice);
  }
  // The ramp as looping music on the disk device; null when the device is not the disk.
  AudioSource* PlayRampMusic() {
    if (!RegisterRamp()) return nullptr;
    Audio::Open();
    if (mixer()->driver() != "disk") return nullptr;
    AudioSource* music = scene.Create("music")->AddComponent<AudioSource>();
    music->clip = "ramp";
    music->loop = true;
    music->Play();
    return music;
  }
  Scene scene;
};

TEST_F(AudioMixerTest, OpensAndLoadsTheClipsRegisteredBefore) {
  Audio::Open();
  ASSERT_STREQ(Audio::BackendName(), "mixer");
  EXPECT_TRUE(Log::Peek().empty());
  AudioSource* music = scene.Create("music")->AddComponent<AudioSource>();
  music->clip = "tune";
  music->loop = true;
  music->volume = 0.5f;
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  // SDL_mixer's full volume is 128, so 0.5 gives 64.
  EXPECT_EQ(mixer()->ChannelVolume(Audio::BackendVoice(music->mainVoice())), 64);
}

TEST_F(AudioMixerTest, MutedChannelKeepsPlayingAtVolumeZero) {
  Audio::Open();
  AudioSource* music = scene.Create("music")->AddComponent<AudioSource>();
  music->clip = "tune";
  music->loop = true;
  music->Play();
  const uint64_t voice = Audio::BackendVoice(music->mainVoice());
  music->SetMute(true);
  EXPECT_EQ(mixer()->ChannelVolume(voice), 0);
  EXPECT_TRUE(mixer()->Playing(voice));
  music->PlayOneShot("tick", 1.0f);
  // A one-shot started while the source is muted has to begin silent too, not only those already
  // playing.
  EXPECT_EQ(mixer()->ChannelVolume(Audio::BackendVoice(music->voices().back())), 0);
  music->SetMute(false);
  EXPECT_EQ(mixer()->ChannelVolume(voice), 128);
}

TEST_F(AudioMixerTest, AFinishedVoiceStaysFinishedWhenItsChannelIsReused) {
  Audio::Open();
  const uint64_t first = Audio::Start("tick", 1.0f, false, 0, false);
  ASSERT_TRUE(first);
  ASSERT_TRUE(WaitUntilDone(first));
  const uint64_t second = Audio::Start("tune", 1.0f, true, 0, false);
  ASSERT_EQ(Audio::BackendVoice(second) & 0xff, 0u);  // the same channel as the first voice
  // If a voice were known by its channel alone, the tune would make the finished tick look alive
  // again, and the stop below would silence the tune.
  EXPECT_FALSE(Audio::Playing(first));
  Audio::Stop(first);
  EXPECT_TRUE(Audio::Playing(second));
}

TEST_F(AudioMixerTest, ManyOverlappingVoicesGetMoreChannels) {
  Audio::Open();
  std::vector<uint64_t> voices;
  // SDL_mixer starts with 8 channels, so 40 voices need more. They loop so that none ends and
  // frees its channel meanwhile.
  for (int i = 0; i < 40; ++i) voices.push_back(Audio::Start("tune", 0.1f, true, 0, false));
  for (uint64_t v : voices) EXPECT_TRUE(Audio::Playing(v));
}

TEST_F(AudioMixerTest, NoDeviceLogsOneLineAndFallsBackToTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::Open();
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  // `rfind` from position 0 returns 0 only when the line begins with this text.
  EXPECT_EQ(lines[0].rfind("audio: no sound device", 0), 0u) << lines[0];
  ASSERT_STREQ(Audio::BackendName(), "mixer");
  EXPECT_EQ(mixer()->driver(), "dummy");
  EXPECT_TRUE(Audio::Playing(Audio::Start("tune", 1.0f, true, 0, false)));
}

TEST_F(AudioMixerTest, ClipsInTheDevicesFormatArePlayedFromTheirOwnBuffer) {
  std::vector<float> stereo(44100 * 2);
  for (size_t i = 0; i < stereo.size(); ++i) stereo[i] = 0.2f * std::sin(i * 0.01f);
  ASSERT_TRUE(Audio::RegisterClip("music", AudioWav::Encode(stereo, 44100, 2)));
  Audio::Open();
  ASSERT_NE(mixer(), nullptr);
  // Clip numbers go by registration: tick, tune, music. The mono ones are converted.
  const std::vector<uint8_t>& music = *Audio::ClipData("music");
  const auto info = AudioWav::Parse(music);
  ASSERT_TRUE(info);
  // Equal addresses prove that the samples were not copied.
  EXPECT_EQ(mixer()->ClipSamples(2), music.data() + info->dataOffset);
  const std::vector<uint8_t>& tune = *Audio::ClipData("tune");
  ASSERT_NE(mixer()->ClipSamples(1), nullptr);
  // An address outside the clip's data shows that the mono tune was converted into a buffer of its
  // own.
  EXPECT_TRUE(mixer()->ClipSamples(1) < tune.data() ||
              mixer()->ClipSamples(1) >= tune.data() + tune.size());
  // Registering the clip again swaps the buffer under a playing voice safely: the voice stops.
  const uint64_t voice = Audio::Start("music", 1.0f, true, 0, false);
  ASSERT_TRUE(Audio::Playing(voice));
  ASSERT_TRUE(Audio::RegisterClip("music", AudioWav::Encode(stereo, 44100, 2)));
  EXPECT_FALSE(Audio::Playing(voice));
  // The old offset still holds because the same samples were encoded again in the same format.
  EXPECT_EQ(mixer()->ClipSamples(2), Audio::ClipData("music")->data() + info->dataOffset);
  EXPECT_TRUE(Audio::Playing(Audio::Start("music", 1.0f, true, 0, false)));
}

// Context switches of SDL's sound thread so far (it is named "SDLAudioP<n>").
long SoundThreadSwitches() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name.rfind("SDLAudio", 0) != 0) continue;
    std::ifstream status(task.path() / "status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos)
        total += std::stol(line.substr(line.find(':') + 1));
    return total;
  }
  return -1;
}

long SwitchesOver(std::chrono::milliseconds wait) {
  const long before = SoundThreadSwitches();
  std::this_thread::sleep_for(wait);
  return SoundThreadSwitches() - before;
}

TEST_F(AudioMixerTest, TheSoundThreadSleepsWhileNothingIsHeard) {
  using std::chrono::milliseconds;
  Audio::Open();
  ASSERT_NE(mixer(), nullptr);
  // The thread names itself once it runs.
  for (int i = 0; i < 100 && SoundThreadSwitches() < 0; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_GE(SoundThreadSwitches(), 0) << "no SDL sound thread";
  // Awake, the dummy driver's thread runs every 23 ms (1024 samples at 44.1 kHz).
  EXPECT_GE(SwitchesOver(milliseconds(300)), 6);
  Audio::Settle();
  EXPECT_TRUE(mixer()->asleep());
  EXPECT_LE(SwitchesOver(milliseconds(300)), 2);

  // A voice started wakes it and plays to its end; then it may sleep again.
  const uint64_t tick = Audio::Start("tick", 1.0f, false, 0, false);
  EXPECT_FALSE(mixer()->asleep());
  Audio::Settle();
  EXPECT_FALSE(mixer()->asleep()) << "a voice is playing";
  EXPECT_TRUE(WaitUntilDone(tick));
  Audio::Settle();
  EXPECT_TRUE(mixer()->asleep());

  // A muted voice is not heard: the thread sleeps while it goes on by the clock.
  const uint64_t tune = Audio::Start("tune", 0.0f, true, 0, true);
  Audio::Settle();
  EXPECT_TRUE(mixer()->asleep());
  EXPECT_LE(SwitchesOver(milliseconds(300)), 2);
  EXPECT_TRUE(Audio::Playing(tune));
  // A sound to be heard wakes it at once and keeps it awake while it plays.
  const uint64_t heard = Audio::Start("tick", 1.0f, false, 0, false);
  EXPECT_FALSE(mixer()->asleep());
  Audio::Settle();
  EXPECT_FALSE(mixer()->asleep()) << "a voice is heard";
  EXPECT_TRUE(WaitUntilDone(heard));
  Audio::Settle();
  EXPECT_TRUE(mixer()->asleep()) << "only the muted voice is left";
  // So does unmuting the silent one.
  Audio::SetVolume(tune, 1.0f);
  EXPECT_FALSE(mixer()->asleep());
  Audio::Settle();
  EXPECT_FALSE(mixer()->asleep());
  // Held voices (the application in the background) keep their place without the thread.
  Audio::SetPaused(tune, true);
  Audio::Settle();
  EXPECT_TRUE(mixer()->asleep());
  EXPECT_LE(SwitchesOver(milliseconds(300)), 2);
  Audio::SetPaused(tune, false);
  EXPECT_FALSE(mixer()->asleep());
  EXPECT_GE(SwitchesOver(milliseconds(300)), 6);
  Audio::Settle();
  EXPECT_FALSE(mixer()->asleep());
  // Closing a held device must not wait for ever on its thread.
  Audio::SetPaused(tune, true);
  Audio::Settle();
  Audio::Close();
  EXPECT_STREQ(Audio::BackendName(), "recorder");
}

// While the device is held, silent voices keep time by the engine clock, not by the device.
TEST_F(AudioMixerTest, SilentVoicesGoOnByTheClockWhileTheDeviceIsHeld) {
  Audio::Open();
  ASSERT_NE(mixer(), nullptr);
  const uint64_t tune = Audio::Start("tune", 0.0f, true, 0, true);
  const uint64_t tick = Audio::Start("tick", 0.0f, false, 0, true);
  Audio::Settle();
  ASSERT_TRUE(mixer()->asleep());
  EXPECT_TRUE(Audio::Playing(tick)) << "0.03 s long, and no engine time has passed";
  Clock::Advance(0.5);
  EXPECT_FALSE(Audio::Playing(tick)) << "it would have ended";
  EXPECT_TRUE(Audio::Playing(tune)) << "a loop goes round";
  Clock::Advance(1.25);
  EXPECT_TRUE(Audio::Playing(tune));
  // Held here, so it stays where it has got to; a new voice wakes the device for good.
  Audio::SetPaused(tune, true);
  EXPECT_TRUE(mixer()->asleep());
  const uint64_t heard = Audio::Start("tune", 1.0f, false, 0, false);
  EXPECT_FALSE(mixer()->asleep());
  EXPECT_FALSE(Audio::Playing(tick));
  EXPECT_TRUE(Audio::Playing(tune));
  EXPECT_TRUE(Audio::Playing(heard));
  EXPECT_EQ(mixer()->ChannelVolume(Audio::BackendVoice(tune)), 0);
}

}  // namespace

// What the device really receives, through SDL's disk driver: a muted music voice keeps going,
// so after unmuting the output is the music exactly where it would have been.
TEST_F(AudioMixerTest, UnmutedMusicComesBackWhereItWouldHaveBeen) {
  const std::string out = UseDiskDevice("pairlink-audio-disk-");
  AudioSource* music = PlayRampMusic();
  ASSERT_TRUE(music);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  music->SetMute(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  music->SetMute(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Audio::Close();

  const std::vector<int16_t> pcm = TakeLeftChannel(out);
  const auto expected = AudioWav::Samples16(*Audio::ClipData("ramp"));
  size_t start = 0;
  while (start < pcm.size() && pcm[start] == 0) ++start;
  // The silent stretch while muted, then the music again.
  size_t gap = start;
  while (gap < pcm.size() && pcm[gap] != 0) ++gap;
  size_t back = gap;
  while (back < pcm.size() && pcm[back] == 0) ++back;
  ASSERT_LT(back + 2000, pcm.size()) << "no music after the mute";
  EXPECT_GT(back - gap, 44100u / 10);
  const size_t frames = expected.size() / 2;
  for (size_t k = back; k < back + 2000; ++k)
    ASSERT_EQ(pcm[k], expected[(k - start) % frames * 2]) << k;
}

// The same with the device held while the music is muted: the engine clock says where it comes
// back, though the device took nothing meanwhile.
TEST_F(AudioMixerTest, MusicUnmutedAfterAHeldMuteComesBackWhereTheClockSays) {
  const std::string out = UseDiskDevice("pairlink-audio-held-");
  AudioSource* music = PlayRampMusic();
  ASSERT_TRUE(music);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  music->SetMute(true);
  Audio::Settle();
  ASSERT_TRUE(mixer()->asleep());
  // Half a second of the game passes (22050 frames); the wall's 200 ms must not count.
  Clock::Advance(0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  music->SetMute(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Audio::Close();

  const std::vector<int16_t> pcm = TakeLeftChannel(out);
  const auto expected = AudioWav::Samples16(*Audio::ClipData("ramp"));
  const size_t frames = expected.size() / 2;
  size_t start = 0;
  while (start < pcm.size() && pcm[start] == 0) ++start;
  // The music as it began, up to the mute (and any silence the device took before the hold).
  size_t cut = start;
  while (cut < pcm.size() && pcm[cut] == expected[(cut - start) % frames * 2]) ++cut;
  ASSERT_GT(cut - start, 44100u / 10) << "the music did not play before the mute";
  ASSERT_LT(cut + 2000, pcm.size()) << "it went on from where the device had held it";
  size_t back = cut;
  while (back < pcm.size() && pcm[back] == 0) ++back;
  ASSERT_LT(back + 2000, pcm.size()) << "no music after the mute";
  for (size_t k = back; k < back + 2000; ++k)
    ASSERT_EQ(pcm[k], expected[(k - start + 22050) % frames * 2]) << k;
}
