/*
 * Simulates playback without sound: Load keeps just a clip's length, Start stamps a voice with
 * engine time, and whether it has ended is worked out from the clock when asked. Nothing runs per
 * frame, so an ended voice stays in the map until Find, Prune or Stop erases it; that is why const
 * queries change the map. The setters go through Find first and so leave an ended voice alone.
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

double AudioRecorder::Elapsed(uint64_t voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  const Voice& v = it->second;
  // Started at 2, paused at 5, resumed at 9: at 10 this is 3 + 1 = 4 seconds.
  return v.played + (v.paused ? 0 : Clock::Now() - v.resumedAt);
}

bool AudioRecorder::Over(uint64_t id, const Voice& v) const {
  auto len = seconds_.find(v.clip);
  // Elapsed looks the voice up by id, so it must still be in voices_.
  return !v.loop && (len == seconds_.end() || Elapsed(id) >= len->second - kTimeEpsilon);
}

void AudioRecorder::Prune() const {
  for (auto it = voices_.begin(); it != voices_.end();)
    it = Over(it->first, it->second) ? voices_.erase(it) : std::next(it);
}

const AudioRecorder::Voice* AudioRecorder::Find(uint64_t voice) const {
  // Only this voice: a source asks after each of its voices in turn, and a sweep of all of them
  // per question made that quadratic.
  auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  if (Over(it->first, it->second)) {
    voices_.erase(it);
    return nullptr;
  }
  return &it->second;
}

bool AudioRecorder::Playing(uint64_t voice) const { return Find(voice) != nullptr; }

void AudioRecorder::SetVolume(uint64_t voice, float volume) {
  if (Find(voice)) voices_[voice].volume = volume;
}

void AudioRecorder::SetPaused(uint64_t voice, bool paused) {
  if (!Find(voice)) return;
  Voice& v = voices_[voice];
  // A second pause would count the paused stretch as played; a second resume would lose the time
  // since the first.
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
