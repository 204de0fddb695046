#pragma once
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A silent backend: voices keep time by the engine clock and end when their clip is over, so tests
// can see what would be sounding, at which volume, and how far each voice has got.
class AudioRecorder : public AudioBackend {
 public:
  struct Voice {
    int clip = 0;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    double played = 0;     // seconds played before the last resume
    double resumedAt = 0;  // engine time of the last start or resume
  };

  const char* name() const override { return "recorder"; }
  bool Load(int clip, const std::vector<uint8_t>& wav, const WavInfo& info) override;
  uint64_t Start(int clip, float volume, bool loop) override;
  bool Playing(uint64_t voice) const override;
  void SetVolume(uint64_t voice, float volume) override;
  void SetPaused(uint64_t voice, bool paused) override;
  void Stop(uint64_t voice) override;

  // The voice's state, or nullptr once it has ended or was stopped.
  const Voice* Find(uint64_t voice) const;
  // Seconds the voice has played since it started (paused time excluded); 0 when it is gone.
  double Elapsed(uint64_t voice) const;
  // Voices sounding now.
  std::vector<uint64_t> Voices() const;

 private:
  // The voice's clip has played to its end (never for a loop).
  bool Over(uint64_t id, const Voice& v) const;
  void Prune() const;
  std::map<int, double> seconds_;  // clip number to its length
  mutable std::map<uint64_t, Voice> voices_;
  uint64_t next_ = 1;
};

}  // namespace engine
