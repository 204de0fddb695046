#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A sound source on a scene object: its own clip (music, looping or not) and any number of
// overlapping one-shots. Muting silences every voice of the source without stopping it, so
// unmuting continues where the sound has got to. A paused source holds all its voices, new ones
// included. Leaving the scene or going inactive stops everything.
class AudioSource : public Component {
 public:
  // The source's own clip, set in the scene.
  std::string clip;
  // Volume of the own clip, 0..1.
  float volume = 1;
  bool loop = false;
  // Start the own clip when the object becomes active.
  bool playOnAwake = false;

  // Starts the own clip when playOnAwake is set and it is not sounding yet.
  void OnEnable() override;
  // Stops every voice: a source that is gone or inactive makes no sound.
  void OnDisable() override;
  void OnDestroy() override;
  // Holds the voices while the application is in the background.
  void OnApplicationPause(bool paused) override;

  // Plays a clip once at a volume 0..1 on top of whatever is sounding; number is noted with the
  // play for the dump. Nothing happens for an unknown clip.
  void PlayOneShot(const std::string& clip, float volume, int number = 0);
  // Starts the own clip from its beginning, replacing the voice of an earlier Play.
  void Play();
  // Stops the own clip and every one-shot.
  void Stop();
  // Holds or releases every voice of the source.
  void Pause();
  void UnPause();
  bool paused() const { return paused_; }
  // The own clip is sounding (also while muted or paused).
  bool isPlaying() const;
  bool mute() const { return mute_; }
  // Silences or restores every voice of the source; they keep playing.
  void SetMute(bool mute);
  // Changes the own clip's volume.
  void SetVolume(float volume);

  // The audio service's voice of the own clip (0 when none), and every voice still sounding.
  uint64_t mainVoice() const { return isPlaying() ? main_ : 0; }
  std::vector<uint64_t> voices() const;

 private:
  struct Shot {
    uint64_t voice;
    float volume;
  };
  void ApplyPause();
  void Prune();

  uint64_t main_ = 0;
  std::vector<Shot> shots_;
  bool mute_ = false;
  bool paused_ = false;
  bool appPaused_ = false;
};

}  // namespace engine
