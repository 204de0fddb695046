#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioRecorder;

// One play of a clip, as the headless dump reports it.
struct AudioPlay {
  std::string clip;
  int number = 0;  // the caller's number for the sound; 0 when it gave none
  float volume = 1;
  bool muted = false;  // the source was muted, so nothing was heard
  bool loop = false;
};

// The audio service: clips registered by id from WAV buffers, voices started on the current
// backend, and the list of plays since it was last taken. Starts on the silent recorder.
class Audio {
 public:
  // Opens the sound device. When there is none it logs one line, retries on SDL's dummy driver
  // and, failing that too, stays on the silent recorder; the game goes on either way.
  static void Open();
  // Loads the sound device's library now, from any thread, so Open need not wait for it.
  static void LoadDevice();
  // Switches to a fresh silent recorder (tests, or no device at all).
  static void UseRecorder();
  // Closes the device and goes back to the silent recorder; clips stay registered.
  static void Close();
  // The backend in use ("mixer" or "recorder").
  static const char* BackendName();
  static AudioBackend& backend();
  // The recorder when it is the backend in use, else nullptr.
  static AudioRecorder* recorder();

  // Registers (or replaces) a clip from a RIFF WAV buffer; false, with a log line, when the buffer
  // is not PCM WAV or the backend cannot load it.
  // A clip waiting for its data (ExpectClips) sounds now: the voices started on it start.
  static bool RegisterClip(const std::string& id, std::vector<uint8_t> wav);
  // Announces clips whose data comes later (read while the first frame is made): they count as
  // registered, and a voice started on one waits, keeping its volume and pause, and sounds from
  // its start once RegisterClip brings the data. A clip that then fails to load drops its voices.
  static void ExpectClips(const std::vector<std::string>& ids);
  // The clip was announced and its data has not come yet.
  static bool Pending(const std::string& id);
  static bool HasClip(const std::string& id);
  // Length of a registered clip in seconds; 0 for an unknown id.
  static double ClipSeconds(const std::string& id);
  // The WAV buffer of a registered clip, or nullptr (also while it is pending).
  static const std::vector<uint8_t>* ClipData(const std::string& id);

  // Starts a registered clip on a new voice and notes the play; 0 when the clip is unknown or no
  // voice is free. A muted start sounds at volume 0.
  static uint64_t Start(const std::string& clip, float volume, bool loop, int number, bool muted);
  // The voice is still sounding (paused voices and voices waiting for their clip count).
  static bool Playing(uint64_t voice);
  // Changes a voice's volume (0..1).
  static void SetVolume(uint64_t voice, float volume);
  static void SetPaused(uint64_t voice, bool paused);
  static void Stop(uint64_t voice);
  // Between frames: lets the sound device sleep while nothing is audible (see AudioBackend).
  static void Settle();
  // The backend's own id of a voice, for checks against the backend; 0 when it is gone.
  static uint64_t BackendVoice(uint64_t voice);

  // Plays since the last take, oldest first; empties the list.
  static std::vector<AudioPlay> TakePlays();
  static const std::vector<AudioPlay>& PeekPlays();
};

}  // namespace engine
