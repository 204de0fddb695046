/*
 * Tests audio sources against a recording backend, where time passes only as the runner makes
 * frames, so clip ends and pauses are exact and nothing sleeps. A source holds voice numbers given
 * out by `Audio`; the helpers translate them to the backend's own numbers before asking the
 * recorder for volume or elapsed time. The later fixture announces clips without data, so that
 * voices can be started, paused, muted or stopped before there is anything to play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/CleanState.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

using namespace engine;

namespace {

std::vector<uint8_t> Tone(double seconds) {
  // At 8000 samples a second, 0.25 s is exactly 2000 samples, so the clip length comes out without
  // rounding.
  std::vector<float> s(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.3f);
  return AudioWav::Encode(s, 8000, 1);
}

class AudioSourceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ASSERT_TRUE(Audio::RegisterClip("blip", Tone(0.25)));
    ASSERT_TRUE(Audio::RegisterClip("tune", Tone(2.0)));
    source = scene.Create("player")->AddComponent<AudioSource>();
  }
  AudioRecorder& rec() { return *Audio::recorder(); }
  // The voice's volume, or -1 once it has stopped.
  float VolumeOf(uint64_t voice) {
    // A voice number from `Audio` is not the backend's number, so it can't be looked up in the
    // recorder directly.
    const AudioRecorder::Voice* v = rec().Find(Audio::BackendVoice(voice));
    return v ? v->volume : -1.0f;
  }
  double ElapsedOf(uint64_t voice) { return rec().Elapsed(Audio::BackendVoice(voice)); }

  Scene scene;
  // Declared after the scene because it is built from it and has to be destroyed before it.
  HeadlessRunner runner{scene, 0.01};
  AudioSource* source = nullptr;
};

using AudioSourceTest = AudioSourceFixture;

TEST_F(AudioSourceTest, OneShotsOverlapAreNotedAndEndWithTheirClip) {
  source->PlayOneShot("blip", 1.0f, 2);
  source->PlayOneShot("blip", 0.5f, 2);
  ASSERT_EQ(source->voices().size(), 2u);
  // The clip lasts 0.25 s: both voices are still there at 0.2 s and have left the source's list at
  // 0.3 s.
  runner.RunFor(0.2);
  EXPECT_EQ(source->voices().size(), 2u);
  runner.RunFor(0.1);
  EXPECT_TRUE(source->voices().empty());

  auto plays = Audio::TakePlays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "blip");
  EXPECT_EQ(plays[0].number, 2);
  EXPECT_FLOAT_EQ(plays[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.5f);
  EXPECT_FALSE(plays[1].muted);
  // Taking the plays empties the list, so a second take finds nothing.
  EXPECT_TRUE(Audio::TakePlays().empty());
}

TEST_F(AudioSourceTest, UnknownClipPlaysNothing) {
  source->PlayOneShot("nothing", 1.0f, 3);
  source->clip = "";
  source->Play();
  EXPECT_TRUE(source->voices().empty());
  EXPECT_FALSE(source->isPlaying());
  // A play that starts no voice must not be noted either.
  EXPECT_TRUE(Audio::PeekPlays().empty());
}

TEST_F(AudioSourceTest, MutedMusicKeepsPlayingAndResumesWhereItIs) {
  source->clip = "tune";
  source->loop = true;
  source->volume = 0.8f;
  source->Play();
  const uint64_t voice = source->mainVoice();
  runner.RunFor(0.5);
  source->SetMute(true);
  EXPECT_FLOAT_EQ(VolumeOf(voice), 0.0f);
  runner.RunFor(3.0);  // past the clip's end: a loop goes on
  ASSERT_TRUE(source->isPlaying());
  EXPECT_EQ(source->mainVoice(), voice);
  source->SetMute(false);
  EXPECT_FLOAT_EQ(VolumeOf(voice), 0.8f);
  // Muted time counts: 0.5 + 3.0 = 3.5 s. The recorder's elapsed time goes on past the 2 s clip
  // instead of starting again at each loop.
  EXPECT_NEAR(ElapsedOf(voice), 3.5, 0.02);
}

TEST_F(AudioSourceTest, MuteCoversOneShotsPlayingAndStarted) {
  source->PlayOneShot("blip", 0.7f);
  const uint64_t before = source->voices()[0];
  source->SetMute(true);
  source->PlayOneShot("blip", 1.0f, 4);
  ASSERT_EQ(source->voices().size(), 2u);
  const uint64_t during = source->voices()[1];
  EXPECT_FLOAT_EQ(VolumeOf(before), 0.0f);
  EXPECT_FLOAT_EQ(VolumeOf(during), 0.0f);
  EXPECT_TRUE(Audio::PeekPlays().back().muted);
  source->SetMute(false);
  // Each voice gets back its own volume, including the one that began while the source was muted.
  EXPECT_FLOAT_EQ(VolumeOf(before), 0.7f);
  EXPECT_FLOAT_EQ(VolumeOf(during), 1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsTheMusicAndStopThenPlayStartsOver) {
  source->clip = "tune";
  source->loop = true;
  source->Play();
  const uint64_t voice = source->mainVoice();
  runner.RunFor(0.5);
  source->Pause();
  runner.RunFor(1.0);
  // The second spent paused adds nothing, and after resuming, 0.25 s more gives 0.75.
  EXPECT_NEAR(ElapsedOf(voice), 0.5, 0.02);
  source->UnPause();
  runner.RunFor(0.25);
  EXPECT_NEAR(ElapsedOf(voice), 0.75, 0.02);

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(Audio::Playing(voice));
  source->Play();
  // A stopped voice is not revived: playing again gives a new number with its time at 0.
  EXPECT_NE(source->mainVoice(), voice);
  EXPECT_NEAR(ElapsedOf(source->mainVoice()), 0.0, 1e-9);
}

TEST_F(AudioSourceTest, ApplicationPauseHoldsEveryVoiceUntilItComesBack) {
  source->clip = "tune";
  source->Play();
  source->PlayOneShot("blip", 1.0f);
  runner.RunFor(0.1);
  scene.ApplicationPause(true);
  // Paused voices have to stay listed; dropping them as finished would leave nothing to resume.
  ASSERT_EQ(source->voices().size(), 2u);
  for (uint64_t v : source->voices()) EXPECT_TRUE(rec().Find(Audio::BackendVoice(v))->paused);
  scene.ApplicationPause(false);
  ASSERT_EQ(source->voices().size(), 2u);
  for (uint64_t v : source->voices()) EXPECT_FALSE(rec().Find(Audio::BackendVoice(v))->paused);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDestroyingItStopsEverything) {
  SceneObject* obj = scene.Create("music");
  // Inactive while it is set up, so that the clip and flags are in place before the object first
  // becomes active and starts the music.
  obj->SetActive(false);
  auto* music = obj->AddComponent<AudioSource>();
  music->clip = "tune";
  music->loop = true;
  music->playOnAwake = true;
  EXPECT_FALSE(music->isPlaying());
  obj->SetActive(true);
  ASSERT_TRUE(music->isPlaying());
  music->PlayOneShot("blip", 1.0f);
  // A copy, because the source and its own list are gone when the voices are checked.
  const auto voices = music->voices();
  ASSERT_EQ(voices.size(), 2u);
  obj->Destroy();
  runner.Frame();
  for (uint64_t v : voices) EXPECT_FALSE(Audio::Playing(v));
  EXPECT_TRUE(rec().Voices().empty());
}

TEST_F(AudioSourceTest, BadClipIsRefusedWithALogLine) {
  EXPECT_FALSE(Audio::RegisterClip("broken", {'n', 'o', 'p', 'e'}));
  EXPECT_FALSE(Audio::HasClip("broken"));
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken"), std::string::npos);
  // The refused clip leaves those registered earlier as they were.
  EXPECT_NEAR(Audio::ClipSeconds("blip"), 0.25, 1e-9);
}

TEST_F(AudioSourceTest, VoicesOfAnEarlierBackendNeverReachTheNextOne) {
  source->clip = "tune";
  source->loop = true;
  source->Play();
  const uint64_t old = source->mainVoice();
  Audio::UseRecorder();  // a new backend numbers its voices from 1 again
  AudioSource* other = scene.Create("other")->AddComponent<AudioSource>();
  other->clip = "tune";
  other->loop = true;
  other->Play();
  // Both backends give their first voice the same number. The old voice has to count as ended, or
  // muting the first source would silence the other source's music.
  EXPECT_FALSE(Audio::Playing(old));
  source->SetMute(true);
  EXPECT_FLOAT_EQ(VolumeOf(other->mainVoice()), 1.0f);
}

// Clips announced before their data (the window reads them while its first frame is made).
class PendingClipTest : public AudioSourceFixture {
 protected:
  void SetUp() override {
    AudioSourceFixture::SetUp();
    // An announced clip counts as present but has no data, so playing it gives a waiting voice
    // instead of being ignored.
    Audio::ExpectClips({"music", "click"});
  }
};

TEST_F(PendingClipTest, MusicStartedEarlySoundsFromItsStartWhenTheClipComes) {
  ASSERT_TRUE(Audio::HasClip("music"));
  EXPECT_EQ(Audio::ClipData("music"), nullptr);
  source->clip = "music";
  source->loop = true;
  source->volume = 0.6f;
  source->playOnAwake = true;
  // Called by hand because the source was already active before `playOnAwake` was set.
  source->OnEnable();
  const uint64_t voice = source->mainVoice();
  // The waiting voice has a number of its own straight away, so the source can mute, pause or stop
  // it; the backend's number stays 0 until the data comes.
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Audio::BackendVoice(voice), 0u);  // nothing sounds yet
  // Still playing by the source's account: a second enable must not start a second copy.
  source->OnEnable();
  EXPECT_EQ(source->mainVoice(), voice);
  source->SetMute(true);
  runner.RunFor(0.5);
  source->SetMute(false);

  ASSERT_TRUE(Audio::RegisterClip("music", Tone(2.0)));
  EXPECT_FALSE(Audio::Pending("music"));
  ASSERT_NE(Audio::BackendVoice(voice), 0u);
  // The mute set and lifted during the wait must not leave the voice silent or at full volume.
  EXPECT_FLOAT_EQ(VolumeOf(voice), 0.6f);
  // The 0.5 s of waiting is not skipped: the music begins at its start.
  EXPECT_NEAR(ElapsedOf(voice), 0.0, 1e-9);
  runner.RunFor(3.0);  // past the clip's end: it loops
  EXPECT_TRUE(source->isPlaying());
  // One play is noted although the source was enabled twice and the clip came late.
  ASSERT_EQ(Audio::TakePlays().size(), 1u);
}

TEST_F(PendingClipTest, AWaitingVoiceKeepsItsPauseAndAStoppedOneNeverSounds) {
  source->PlayOneShot("click", 1.0f);
  source->clip = "music";
  source->Play();
  const uint64_t music = source->mainVoice();
  source->Pause();
  // The main voice is listed first, so the click is at index 1 although it was started earlier.
  const uint64_t click = source->voices()[1];
  Audio::Stop(click);
  ASSERT_TRUE(Audio::RegisterClip("click", Tone(0.25)));
  ASSERT_TRUE(Audio::RegisterClip("music", Tone(2.0)));
  EXPECT_FALSE(Audio::Playing(click));
  ASSERT_NE(rec().Find(Audio::BackendVoice(music)), nullptr);
  EXPECT_TRUE(rec().Find(Audio::BackendVoice(music))->paused);
  // Only the paused music reached the backend; the click was stopped while waiting, so its data
  // starts nothing.
  EXPECT_EQ(rec().Voices().size(), 1u);
  source->UnPause();
  runner.RunFor(0.5);
  // Its time runs from the moment it is resumed, not from when the clip arrived.
  EXPECT_NEAR(ElapsedOf(music), 0.5, 0.02);
}

TEST_F(PendingClipTest, AClipThatCannotBeLoadedDropsTheVoicesWaitingForIt) {
  source->clip = "music";
  source->Play();
  const uint64_t voice = source->mainVoice();
  EXPECT_FALSE(Audio::RegisterClip("music", {'n', 'o', 'p', 'e'}));
  // A failed load has to end the wait, or the source would report music playing that can never
  // sound.
  EXPECT_FALSE(Audio::Playing(voice));
  EXPECT_FALSE(Audio::Pending("music"));
  EXPECT_EQ(Log::Take().size(), 1u);
  // A clip that is there already is not made pending again.
  Audio::ExpectClips({"tune"});
  EXPECT_FALSE(Audio::Pending("tune"));
  EXPECT_NE(Audio::Start("tune", 1.0f, false, 0, false), 0u);
}

}  // namespace
