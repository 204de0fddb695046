#include "content/audio/AudioContent.h"

#include <chrono>
#include <fstream>
#include <future>

#include "content/art/PictureBook.h"
#include "content/audio/MusicLoop.h"
#include "content/audio/SoundClips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"

const std::vector<AudioContent::Effect>& AudioContent::Effects() {
  static const std::vector<Effect> effects = {
      {"ButtobClip", &SoundClips::Button},     {"ClickClip", &SoundClips::Click},
      {"LightClip", &SoundClips::Light},       {"LevelClearClip", &SoundClips::LevelClear},
      {"GameOverClip", &SoundClips::GameOver}, {"HumerClip", &SoundClips::Humer},
      {"HintClip", &SoundClips::Hint},         {"NoMoreClip", &SoundClips::NoMore},
      {"BombClip", &SoundClips::Bomb},         {"FrushClip", &SoundClips::Frush},
      {"CrushClip", &SoundClips::Crush},       {"CancelClip", &SoundClips::Cancel},
  };
  return effects;
}

PcmBuffer AudioContent::RenderMusic() { return MusicLoop::Render(); }

namespace {

// The WAV file's bytes, or nothing.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return {};
  return bytes;
}

// Registers the baked clips of the content folder; false when any is missing, so all are made.
bool RegisterBaked(const std::string& folder) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> clips;
  for (const AudioContent::Effect& e : AudioContent::Effects())
    clips.push_back({e.id, ReadFile(folder + "/sounds/" + e.id + ".wav")});
  clips.push_back(
      {AudioContent::MusicId(), ReadFile(folder + "/sounds/" + AudioContent::MusicId() + ".wav")});
  for (const auto& [id, wav] : clips)
    if (wav.empty()) {
      engine::Log::Write("content: no baked sound " + id + " in \"" + folder +
                         "\"; making the sounds");
      return false;
    }
  for (auto& [id, wav] : clips) engine::Audio::RegisterClip(id, std::move(wav));
  return true;
}

}  // namespace

double AudioContent::RegisterAll() {
  const auto start = std::chrono::steady_clock::now();
  const std::string baked = art::PictureBook::folder();
  if (!baked.empty() && RegisterBaked(baked))
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The music takes longest: it renders on its own thread while the effects render here. Only
  // this thread talks to the audio service.
  auto music = std::async(std::launch::async, [] { return RenderMusic().ToWav(); });
  for (const Effect& e : Effects()) engine::Audio::RegisterClip(e.id, e.render().ToWav());
  engine::Audio::RegisterClip(MusicId(), music.get());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

engine::Template AudioContent::SoundPlayer() {
  return engine::Template("Sound", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* obj = scene.Create("Sound", parent);
    obj->AddComponent<engine::AudioSource>();
    auto* sound = obj->AddComponent<SoundManage>();
    sound->ButtobClip = "ButtobClip";
    sound->ClickClip = "ClickClip";
    sound->LightClip = "LightClip";
    sound->LevelClearClip = "LevelClearClip";
    sound->GameOverClip = "GameOverClip";
    sound->HumerClip = "HumerClip";
    sound->HintClip = "HintClip";
    sound->NoMoreClip = "NoMoreClip";
    sound->BombClip = "BombClip";
    sound->FrushClip = "FrushClip";
    sound->CrushClip = "CrushClip";
    sound->CancelClip = "CancelClip";
    return obj;
  });
}

engine::Template AudioContent::MusicPlayer() {
  return engine::Template("Music", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* obj = scene.Create("Music", parent);
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->clip = MusicId();
    source->loop = true;
    source->playOnAwake = true;
    obj->AddComponent<MusicManage>();
    return obj;
  });
}
