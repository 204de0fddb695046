/*
 * Turns one component into a set of Audio voice ids: main_ for the own clip and shots_ for
 * one-shots, with 0 meaning no voice. Stop, pause and mute walk both. A voice is held while either
 * paused_ or appPaused_ is set, so coming back from the background does not release a source that
 * was paused by hand.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::OnEnable() {
  if (playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
  appPaused_ = paused;
  ApplyPause();
}

// Runs only when another one-shot is played, so shots_ may hold finished voices in between.
void AudioSource::Prune() {
  std::erase_if(shots_, [](const Shot& s) { return !Audio::Playing(s.voice); });
}

void AudioSource::PlayOneShot(const std::string& clipId, float v, int number) {
  Prune();
  uint64_t voice = Audio::Start(clipId, v, false, number, mute_);
  if (!voice) return;
  // Keeps the clamped volume for SetMute to restore: a shot asked for at 1.5 comes back at 1.
  shots_.push_back({voice, std::clamp(v, 0.0f, 1.0f)});
  if (paused_ || appPaused_) Audio::SetPaused(voice, true);
}

void AudioSource::Play() {
  if (main_) Audio::Stop(main_);
  main_ = Audio::Start(clip, volume, loop, 0, mute_);
  if (main_ && (paused_ || appPaused_)) Audio::SetPaused(main_, true);
}

void AudioSource::Stop() {
  if (main_) Audio::Stop(main_);
  main_ = 0;
  for (const Shot& s : shots_) Audio::Stop(s.voice);
  shots_.clear();
}

void AudioSource::Pause() {
  paused_ = true;
  ApplyPause();
}

void AudioSource::UnPause() {
  paused_ = false;
  ApplyPause();
}

void AudioSource::ApplyPause() {
  const bool hold = paused_ || appPaused_;
  if (main_) Audio::SetPaused(main_, hold);
  for (const Shot& s : shots_) Audio::SetPaused(s.voice, hold);
}

bool AudioSource::isPlaying() const { return main_ && Audio::Playing(main_); }

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (main_) Audio::SetVolume(main_, mute ? 0.0f : volume);
  for (const Shot& s : shots_) Audio::SetVolume(s.voice, mute ? 0.0f : s.volume);
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  // While muted only the field changes; SetMute(false) applies it later.
  if (main_ && !mute_) Audio::SetVolume(main_, volume);
}

std::vector<uint64_t> AudioSource::voices() const {
  std::vector<uint64_t> out;
  if (isPlaying()) out.push_back(main_);
  for (const Shot& s : shots_)
    if (Audio::Playing(s.voice)) out.push_back(s.voice);
  return out;
}

}  // namespace engine
