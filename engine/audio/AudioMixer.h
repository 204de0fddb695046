#pragma once
#include <array>
#include <atomic>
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
  // Holds the device's lock while nothing is heard (no voice, or every one held or at volume 0),
  // so its thread waits on it and wakes no more (43 times a second on a 1024-sample buffer). A
  // voice started, resumed or given a volume releases it. Silent voices go on by the engine clock
  // meanwhile: released, each plays on from where it would have got to (a one-shot that would
  // have ended is over).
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
  static constexpr int kMaxChannels = 128;  // voice ids keep the channel in their low byte
  AudioMixer() = default;
  int Channel(uint64_t voice) const;
  int FreeChannel();
  // The clip's samples are as the device plays them (rate, channels, 16-bit).
  bool SameFormat(const WavInfo& info) const;
  // Lets the device's thread run again.
  void Wake();
  // Plays a chunk of clip number `clip` on channel c, its first sample `from` bytes into the clip.
  bool Play(int c, int clip, Mix_Chunk* chunk, uint32_t from, bool loop);
  // Frees what channel c played from besides the clips; halts it if it still plays from that.
  void Release(int c);
  // Bytes into its clip that channel c has got to by engine time `now` (a loop's not wrapped).
  uint64_t Position(int c, double now) const;
  // Channel c is a one-shot that has played to its end by the clock while the device was held.
  bool EndedWhileHeld(int c) const;
  // Puts a channel that went on unheard while the device was held where it has got to.
  void CatchUp(int c, double now);
  uint32_t FrameBytes() const;

  // What each channel plays and how far the device has taken it.
  struct Track {
    int clip = -1;
    bool loop = false;
    uint32_t from = 0;               // where in the clip this play started, in bytes
    std::atomic<uint64_t> mixed{0};  // bytes taken since, counted on the device's thread
    double heldAt = -1;              // engine time it went on unheard, while held; else -1
    Mix_Chunk* moved = nullptr;      // our own chunk for a play that does not start at 0
  };

  std::vector<Mix_Chunk*> chunks_;          // by clip number
  std::vector<uint64_t> owner_;             // the voice each channel last started
  std::array<Track, kMaxChannels> tracks_;  // by channel, so the counters never move
  uint64_t serial_ = 1;
  std::string driver_;
  int rate_ = 0, channels_ = 0;
  uint16_t format_ = 0;
  uint32_t device_ = 0;  // SDL's id of the device the mixer opened
  bool asleep_ = false;
};

}  // namespace engine
