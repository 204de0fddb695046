/*
 * Drives the effect player and the music player frame by frame on a headless clock and reads the
 * outcome from the play log and from the recorded voices. PlaySound takes a number that selects
 * the clip, a volume and a wait. With a wait above zero the number goes into WaitHash and a clock
 * starts; while the number is in that table, further throttled plays of it are dropped. Clock
 * steps take numbers out again, and the clock stops once a step finds the table empty. The music
 * player has its own looping clip, which muting silences and pausing stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/CleanState.h"
#include "content/audio/AudioContent.h"
#include "data/GameConfig.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioWav.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"

using namespace engine;

namespace {

// The spelling is part of the id: "ButtobClip" and "FrushClip" must match what the player asks
// for, letter by letter.
const char* const kClipIds[] = {"ButtobClip",   "ClickClip", "LightClip", "LevelClearClip",
                                "GameOverClip", "HumerClip", "HintClip",  "NoMoreClip",
                                "BombClip",     "FrushClip", "CrushClip", "CancelClip"};

// Builds a mono WAV at 8000 samples a second, so 0.5 seconds become 4000 samples of a sine near
// 255 Hz.
std::vector<uint8_t> Tone(double seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 8000));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.2f);
  return AudioWav::Encode(s, 8000, 1);
}

// The two players as the scene sets them up, on short stand-in clips under the real ids so
// nothing has to be rendered.
class SoundPlayers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    for (const char* id : kClipIds) ASSERT_TRUE(Audio::RegisterClip(id, Tone(0.5)));
    ASSERT_TRUE(Audio::RegisterClip(AudioContent::MusicId(), Tone(4.0)));
    SceneObject* control = scene.Create("GameControl");
    sound = AudioContent::SoundPlayer().Instantiate(control)->GetComponent<SoundManage>();
    music = AudioContent::MusicPlayer().Instantiate(control)->GetComponent<MusicManage>();
    runner.Frame();  // first activation
    // Drops whatever the first activation logged, so that each test starts counting from an empty
    // log.
    Audio::TakePlays();
  }

  // Peeks and so leaves the log as it is: counts add up over a whole test until something calls
  // TakePlays.
  int Plays(int number) {
    int n = 0;
    for (const AudioPlay& p : Audio::PeekPlays()) n += p.number == number;
    return n;
  }
  // The voice's volume, or -1 once it has stopped.
  float Volume(uint64_t voice) {
    const AudioRecorder::Voice* v = Audio::recorder()->Find(Audio::BackendVoice(voice));
    return v ? v->volume : -1.0f;
  }

  // Must stay above the runner, which is constructed with a reference to it; members are built in
  // the order they are declared.
  Scene scene;
  HeadlessRunner runner{scene, 1.0 / 60.0};
  SoundManage* sound = nullptr;
  MusicManage* music = nullptr;
};

TEST_F(SoundPlayers, EachSoundNumberPlaysItsClipAndOthersPlayNothing) {
  struct Case {
    int number;
    const char* clip;  // nullptr: the number selects nothing
  };
  const Case cases[] = {
      {1, "ButtobClip"}, {2, "LightClip"},  {4, "ClickClip"},       {5, "FrushClip"},
      {6, "BombClip"},   {7, "CancelClip"}, {14, "LevelClearClip"}, {18, "GameOverClip"},
      {19, "HumerClip"}, {20, "HintClip"},  {21, "NoMoreClip"},     {22, "CrushClip"},
      {0, nullptr},      {3, nullptr},      {8, nullptr},           {13, nullptr},
      {15, nullptr},     {17, nullptr},     {23, nullptr},          {-1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    sound->PlaySound(c.number, 0.5f, 0);
    // Taking the plays empties the log, so each case sees its own play and not those of earlier
    // cases.
    auto plays = Audio::TakePlays();
    if (!c.clip) {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, c.clip);
    EXPECT_EQ(plays[0].number, c.number);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
  }
}

TEST_F(SoundPlayers, TheNamedSoundNumbersAreTheOnesThePlayerKnows) {
  const std::pair<int, const char*> named[] = {
      {GameConfig::ButtonClip, "ButtobClip"},     {GameConfig::LightClip, "LightClip"},
      {GameConfig::ClickClip, "ClickClip"},       {GameConfig::FrushClip, "FrushClip"},
      {GameConfig::CancelClip, "CancelClip"},     {GameConfig::levelClearClip, "LevelClearClip"},
      {GameConfig::GameOverClip, "GameOverClip"}, {GameConfig::HumerClip, "HumerClip"},
      {GameConfig::HintClip, "HintClip"},         {GameConfig::NoMoreClip, "NoMoreClip"},
      {GameConfig::CrushClip, "CrushClip"},
  };
  for (const auto& [number, clip] : named) EXPECT_EQ(sound->ClipOf(number), clip) << number;
}

TEST_F(SoundPlayers, UnthrottledPlaysInOneFrameOverlap) {
  sound->PlaySound(2, 1, 0);
  sound->PlaySound(2, 1, 0);
  EXPECT_EQ(Plays(2), 2);
  EXPECT_EQ(sound->audio()->voices().size(), 2u);
  EXPECT_TRUE(sound->WaitHash->empty());
  EXPECT_FALSE(sound->isRunning());
}

// The end of the wait does not free a sound by itself; a clock step has to take its number out of
// WaitHash first. That is why a hit at 0.1 s is still silent and one at 0.12 s plays.
TEST_F(SoundPlayers, ASecondHammerHitWithinItsWaitIsSilentAndALaterOnePlays) {
  const double t0 = Clock::Now();
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_TRUE(sound->isRunning());
  runner.RunFor(0.03);
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(Plays(22), 1);
  // At 0.1 s the window is only just over and no clock step has let the sound out.
  while (Clock::Now() < t0 + 0.1 - kTimeEpsilon) runner.Frame();
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(Plays(22), 1);
  while (Clock::Now() < t0 + 0.12) runner.Frame();
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(Plays(22), 2);
}

TEST_F(SoundPlayers, EachWaitingSoundNeedsItsOwnClockStepAndTheClockStopsWhenNoneIsLeft) {
  sound->PlaySound(5, 1, 0.1f);
  sound->PlaySound(22, 1, 0.1f);
  sound->PlaySound(5, 1, 0.1f);  // its own window; 22 does not block it, nor it 22
  EXPECT_EQ(Plays(5), 1);
  EXPECT_EQ(Plays(22), 1);
  ASSERT_EQ(sound->WaitHash->size(), 2u);

  // Count clock steps (calls of updateTime) by watching the table shrink.
  std::vector<size_t> sizes;
  // The limit of 30 frames, half a second, keeps a clock that never stops from hanging the test.
  for (int i = 0; i < 30 && sound->isRunning(); ++i) {
    const double lastStep = sound->LastTime;
    runner.Frame();
    // A step normally shows as a new LastTime. The second condition catches the step that stops
    // the clock, whether or not it moves LastTime.
    if (sound->LastTime != lastStep || !sound->isRunning())
      sizes.push_back(sound->WaitHash->size());
  }
  EXPECT_FALSE(sound->isRunning());
  // The last steps: one sound out, then the other, then a step that finds the table empty.
  ASSERT_GE(sizes.size(), 3u);
  // The tail alone is compared, because steps taken before the 0.1 s are over release nothing and
  // put a varying number of 2s in front.
  EXPECT_EQ(std::vector<size_t>(sizes.end() - 3, sizes.end()), (std::vector<size_t>{1, 0, 0}));
}

TEST_F(SoundPlayers, WithSoundOffPlaysGoThroughTheThrottleButAreSilent) {
  sound->Mute();
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(sound->WaitHash->count(22), 1u);
  ASSERT_EQ(sound->audio()->voices().size(), 1u);
  EXPECT_FLOAT_EQ(Volume(sound->audio()->voices()[0]), 0.0f);
  // Blocked by the silent play before it: a muted sound takes up its window just as an audible one
  // does.
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(Plays(22), 1);
  EXPECT_TRUE(Audio::PeekPlays().back().muted);
  sound->UnMute();
  sound->PlaySound(1, 1, 0);
  EXPECT_FALSE(Audio::PeekPlays().back().muted);
}

TEST_F(SoundPlayers, MusicPlaysFromTheStartAndMutingLeavesItRunningWhereItIs) {
  engine::AudioSource* source = music->audio();
  ASSERT_TRUE(source->isPlaying());
  const uint64_t voice = source->mainVoice();
  runner.RunFor(1.0);
  music->Mute();
  runner.RunFor(5.0);  // longer than the clip: the loop goes on silently
  EXPECT_TRUE(source->isPlaying());
  // The same voice after 6 seconds of a 4 second clip shows that the loop went on and was not
  // started anew by Mute.
  EXPECT_EQ(source->mainVoice(), voice);
  EXPECT_FLOAT_EQ(Volume(voice), 0.0f);
  music->UnMute();
  EXPECT_FLOAT_EQ(Volume(voice), 1.0f);
  // It started with the scene at clock 0 and never lost a moment.
  EXPECT_NEAR(Audio::recorder()->Elapsed(Audio::BackendVoice(voice)), Clock::Now(), 1e-6);
}

TEST_F(SoundPlayers, PauseStopsAndForgetsResumeStartsTheOwnClipAgain) {
  sound->PlaySound(22, 1, 0.1f);
  sound->Pause();
  EXPECT_TRUE(sound->WaitHash->empty());
  EXPECT_FALSE(sound->isRunning());
  EXPECT_TRUE(sound->audio()->voices().empty());
  sound->PlaySound(22, 1, 0.1f);  // the window was forgotten
  EXPECT_EQ(Plays(22), 2);

  const uint64_t before = music->audio()->mainVoice();
  runner.RunFor(0.5);
  music->Pause();
  EXPECT_FALSE(music->audio()->isPlaying());
  music->Resume();
  ASSERT_TRUE(music->audio()->isPlaying());
  // Unlike UnMute, Resume gives the clip a new voice that begins at 0 instead of carrying on after
  // the half second already played.
  EXPECT_NE(music->audio()->mainVoice(), before);
  EXPECT_NEAR(Audio::recorder()->Elapsed(Audio::BackendVoice(music->audio()->mainVoice())), 0.0,
              1e-9);

  sound->Resume();  // the effect player has no clip of its own
  EXPECT_FALSE(sound->audio()->isPlaying());
}

// Stands outside the fixture because SetUp there already runs a frame, which would activate the
// player and move the clock off 0. The run of 0.2 s outlasts the 0.1 s window, so both calls must
// be logged.
TEST(SoundPlayersBeforeTheFirstFrame, AThrottledSoundAtClockZeroIsReleasedLikeAnyOther) {
  ResetAllState();
  ASSERT_TRUE(Audio::RegisterClip("CrushClip", Tone(0.2)));
  Scene scene;
  HeadlessRunner runner(scene, 1.0 / 60.0);
  auto* sound = AudioContent::SoundPlayer().Instantiate()->GetComponent<SoundManage>();
  sound->PlaySound(22, 1, 0.1f);  // before the player's first activation, at clock 0
  runner.RunFor(0.2);
  sound->PlaySound(22, 1, 0.1f);
  EXPECT_EQ(Audio::TakePlays().size(), 2u);
}

}  // namespace
