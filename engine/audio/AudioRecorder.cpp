/*
 * Simulates playback by working out each voice's position from the engine clock. Nothing runs in
 * the background: voices that are over are erased when Find or Voices is called. The setters go
 * through Find first, so they ignore an ended voice.
 */
#include "engine/audio/AudioRecorder.h"

#include "engine/core/Clock.h"

namespace engine {

bool AudioRecorder::Load(int clip, const std::vector<uint8_t>& wav, const WavInfo& info) {
  seconds_[clip] = info.seconds();
  return true;
}

uint64_t AudioRecorder::Start(int clip, float volume, bool loop) {
  if (!seconds_.count(clip)) return 0;
  Voice v;
  v.clip = clip;
  v.volume = volume;
  v.loop = loop;
  v.resumedAt = Clock::Now();
  voices_[next_] = v;
  return next_++;
}

// A voice started at 10, paused at 12 and resumed at 20 has played 2 + (21 - 20) = 3 seconds at
// time 21.
double AudioRecorder::Elapsed(uint64_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second;
  return v.played + (v.paused ? 0 : Clock::Now() - v.resumedAt);
}

// Const because queries call it; voices_ is mutable for this. Looping voices stay until stopped.
void AudioRecorder::Prune() const {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const Voice& v = it->second;
    auto len = seconds_.find(v.clip);
    bool over =
        !v.loop && (len == seconds_.end() || Elapsed(it->first) >= len->second - kTimeEpsilon);
    it = over ? voices_.erase(it) : std::next(it);
  }
}

const AudioRecorder::Voice* AudioRecorder::Find(uint64_t voice) const {
  Prune();
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

bool AudioRecorder::Playing(uint64_t voice) const { return Find(voice) != nullptr; }

void AudioRecorder::SetVolume(uint64_t voice, float volume) {
  if (Find(voice)) voices_[voice].volume = volume;
}

void AudioRecorder::SetPaused(uint64_t voice, bool paused) {
  if (!Find(voice)) return;
  Voice& v = voices_[voice];
  // Without this return, a second pause would add the paused time to played, and a second resume
  // would lose the time since the first.
  if (v.paused == paused) return;
  if (paused)
    v.played += Clock::Now() - v.resumedAt;
  else
    v.resumedAt = Clock::Now();
  v.paused = paused;
}

void AudioRecorder::Stop(uint64_t voice) { voices_.erase(voice); }

std::vector<uint64_t> AudioRecorder::Voices() const {
  Prune();
  std::vector<uint64_t> out;
  for (const auto& [id, v] : voices_) out.push_back(id);
  return out;
}

}  // namespace engine
