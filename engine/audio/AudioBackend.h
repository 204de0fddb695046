#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioWav.h"

namespace engine {

// Where voices sound: the SDL2_mixer device in the program, a silent recorder in tests. Clips are
// numbered by the audio service; a voice is one playing copy of a clip.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A short name for the log ("mixer", "recorder").
  virtual const char* name() const = 0;
  // Prepares clip number `clip` from a WAV buffer; false when the backend cannot use it. The
  // buffer stays as it is until the clip is loaded again or the backend goes, so a backend may
  // play straight from it.
  virtual bool Load(int clip, const std::vector<uint8_t>& wav, const WavInfo& info) = 0;
  // Starts a clip at a volume 0..1, once or looping; answers the voice, or 0 when none is free.
  virtual uint64_t Start(int clip, float volume, bool loop) = 0;
  // The voice is still sounding (paused voices count).
  virtual bool Playing(uint64_t voice) const = 0;
  virtual void SetVolume(uint64_t voice, float volume) = 0;
  virtual void SetPaused(uint64_t voice, bool paused) = 0;
  virtual void Stop(uint64_t voice) = 0;
  // Called between frames: a device with nothing to be heard (no voice, or every one paused or
  // at volume 0) may stop its sound thread until a voice is started, resumed or given a volume;
  // silent voices must still be where they would have got to by then.
  virtual void Settle() {}
};

}  // namespace engine
