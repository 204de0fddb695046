#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The SDL2_mixer device: every voice is a mixer channel, clips are chunks decoded from WAV buffers.
class AudioMixer : public AudioBackend {
 public:
  // Opens the audio subsystem and the mixer, on SDL's chosen driver or on "dummy"; nullptr and the
  // reason in *error when that fails.
  static std::unique_ptr<AudioMixer> Open(bool dummyDriver, std::string* error);
  // Loads the SDL_mixer library, once (Open does it too); false and the reason in *error when it
  // cannot be loaded. Safe from any thread, so it can be loaded while the sounds are read.
  static bool LoadLibrary(std::string* error = nullptr);
  ~AudioMixer() override;

  const char* name() const override { return "mixer"; }
  bool Load(int clip, const std::vector<uint8_t>& wav, const WavInfo& info) override;
  uint64_t Start(int clip, float volume, bool loop) override;
  bool Playing(uint64_t voice) const override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetPaused(uint64_t voice, bool paused) override;
  void Stop(uint64_t voice) override;
  // Holds the device's lock while no voice plays (none, or every one held), so its thread waits
  // on it and wakes no more (43 times a second on a 1024-sample buffer); a voice started or
  // resumed releases it. A muted voice counts as playing: it must go on to where it would be.
  void Settle() override;
  // The device's thread is held.
  bool asleep() const { return asleep_; }

  // The mixer's volume of the voice's channel, 0..128; -1 when the voice is gone.
  int ChannelVolume(uint64_t voice) const;
  // Where the mixer reads clip number `clip`'s samples from (the clip's WAV buffer itself when
  // it is in the device's format); nullptr when it has no such clip.
  const uint8_t* ClipSamples(int clip) const;
  // The driver SDL opened ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }

 private:
  AudioMixer() = default;
  int Channel(uint64_t voice) const;
  int FreeChannel();
  // The clip's samples are as the device plays them (rate, channels, 16-bit).
  bool SameFormat(const WavInfo& info) const;
  // Lets the device's thread run again.
  void Wake();

  std::vector<Mix_Chunk*> chunks_;  // by clip number
  std::vector<uint64_t> owner_;     // the voice each channel last started
  uint64_t serial_ = 1;
  std::string driver_;
  int rate_ = 0, channels_ = 0;
  uint16_t format_ = 0;
  uint32_t device_ = 0;  // SDL's id of the device the mixer opened
  bool asleep_ = false;
};

}  // namespace engine
