#include "content/audio/AudioContent.h"

#include <chrono>
#include <future>

#include "content/audio/MusicLoop.h"
#include "content/audio/SoundClips.h"
#include "engine/Audio.h"

const std::vector<AudioContent::Effect>& AudioContent::Effects() {
  static const std::vector<Effect> effects = {
      {"ButtobClip", 1, &SoundClips::Button},      {"ClickClip", 4, &SoundClips::Click},
      {"LightClip", 2, &SoundClips::Light},        {"LevelClearClip", 14, &SoundClips::LevelClear},
      {"GameOverClip", 18, &SoundClips::GameOver}, {"HumerClip", 19, &SoundClips::Humer},
      {"HintClip", 20, &SoundClips::Hint},         {"NoMoreClip", 21, &SoundClips::NoMore},
      {"BombClip", 6, &SoundClips::Bomb},          {"FrushClip", 5, &SoundClips::Frush},
      {"CrushClip", 22, &SoundClips::Crush},       {"CancelClip", 7, &SoundClips::Cancel},
  };
  return effects;
}

PcmBuffer AudioContent::RenderMusic() { return MusicLoop::Render(); }

double AudioContent::RegisterAll() {
  const auto start = std::chrono::steady_clock::now();
  // The music takes longest: it renders on its own thread while the effects render here. Only
  // this thread talks to the audio service.
  auto music = std::async(std::launch::async, [] { return RenderMusic().ToWav(); });
  for (const Effect& e : Effects()) engine::Audio::RegisterClip(e.id, e.render().ToWav());
  engine::Audio::RegisterClip(MusicId(), music.get());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
