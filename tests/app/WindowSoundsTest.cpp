#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/Startup.h"
#include "common/CleanState.h"
#include "content/audio/AudioContent.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"

using namespace engine;

// The window reads its sounds while the first frame is made: the menu's music, started before
// its clip is there, must still start, and nothing may wait for the sound device before the
// first frame.
TEST(WindowSounds, TheMenuMusicStartsOnceTheSoundsAreReadAfterTheFirstFrame) {
  ResetAllState();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Scene scene;
  HeadlessRunner runner(scene, 1.0 / 60);
  Startup::SoundsAfterFirstFrame(scene);
  ASSERT_TRUE(Audio::Pending(AudioContent::MusicId()));
  AudioSource* music = AudioContent::MusicPlayer().Instantiate()->GetComponent<AudioSource>();
  ASSERT_TRUE(music->isPlaying());
  // However fast the reading, the first frame comes before the device and the clips.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  runner.Frame();
  EXPECT_STREQ(Audio::BackendName(), "recorder");
  EXPECT_TRUE(Audio::Pending(AudioContent::MusicId()));
  for (int i = 0; i < 500 && Audio::Pending(AudioContent::MusicId()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    runner.Frame();
  }
  ASSERT_FALSE(Audio::Pending(AudioContent::MusicId()));
  EXPECT_STREQ(Audio::BackendName(), "mixer");
  for (const std::string& id : AudioContent::ClipIds()) EXPECT_NE(Audio::ClipData(id), nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NE(Audio::BackendVoice(music->mainVoice()), 0u);
  scene.ApplicationQuit();
  Audio::Close();
}

// Frames run before the first picture while it is held back (its components still starting):
// those must not begin the reading, which would hold the picture up in a page (no threads).
TEST(WindowSounds, NoSoundIsReadWhileTheFirstPictureIsHeldBack) {
  ResetAllState();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Scene scene;
  HeadlessRunner runner(scene, 1.0 / 60);
  bool shown = false;
  Startup::SoundsAfterFirstFrame(scene, [&shown] { return shown; });
  for (int i = 0; i < 10; ++i) runner.Frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  runner.Frame();
  EXPECT_STREQ(Audio::BackendName(), "recorder");
  EXPECT_TRUE(Audio::Pending(AudioContent::MusicId()));
  shown = true;
  for (int i = 0; i < 500 && Audio::Pending(AudioContent::MusicId()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    runner.Frame();
  }
  EXPECT_FALSE(Audio::Pending(AudioContent::MusicId()));
  EXPECT_STREQ(Audio::BackendName(), "mixer");
  scene.ApplicationQuit();
  Audio::Close();
}
