/*
 * Supplies the game's sounds as WAV data and the templates of the two objects that play them.
 * RegisterAll asks BakedFolder whether a complete baked set exists, has Load read it or render
 * everything, and hands each clip to the audio service under its id. The same ids name the baked
 * files, the registered clips and the clips the players ask for, so they must agree in all these
 * places.
 */
#include "content/audio/AudioContent.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "content/art/PictureBook.h"
#include "content/audio/MusicLoop.h"
#include "content/audio/SoundClips.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioOgg.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"

// Built at the first call and shared afterwards. An effect added here also becomes a file that
// BakedFolder requires, and it needs its own line in SoundPlayer to be played from there.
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
  // Opened at its end so that tellg gives the size; the read then starts again from the beginning.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  // A short read gives nothing rather than a clip with a blank tail. An empty file and a missing
  // one give the same empty result.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return {};
  return bytes;
}

// A baked clip as WAV; the browser build's content has them as Ogg Vorbis (a tenth the size).
std::vector<uint8_t> ReadClip(const std::string& pathWithoutExtension) {
  // The overload with an error code answers false when the path cannot be examined, where the
  // other would throw. If both files exist, the WAV is taken.
  std::error_code ec;
  if (std::filesystem::is_regular_file(pathWithoutExtension + ".wav", ec))
    return ReadFile(pathWithoutExtension + ".wav");
  return engine::AudioOgg::ToWav(ReadFile(pathWithoutExtension + ".ogg"));
}

}  // namespace

std::vector<std::string> AudioContent::ClipIds() {
  std::vector<std::string> ids;
  for (const Effect& e : Effects()) ids.push_back(e.id);
  ids.push_back(MusicId());
  return ids;
}

std::string AudioContent::BakedFolder() {
  const std::string folder = art::PictureBook::folder();
  if (folder.empty()) return "";
  std::error_code ec;
  // All or nothing: if the twelve effects are there but the music is not, the answer is "" and all
  // thirteen clips are rendered. The search stops at the first lacking clip, so the log names just
  // that one.
  for (const std::string& id : ClipIds())
    if (!std::filesystem::is_regular_file(folder + "/sounds/" + id + ".wav", ec) &&
        !std::filesystem::is_regular_file(folder + "/sounds/" + id + ".ogg", ec)) {
      engine::Log::Write("content: no baked sound " + id + " in \"" + folder +
                         "\"; making the sounds");
      return "";
    }
  return folder;
}

AudioContent::Clips AudioContent::Load(const std::string& bakedFolder) {
  Clips clips;
  if (!bakedFolder.empty()) {
    // Both ways of loading give the clips in the order of ClipIds.
    for (const std::string& id : ClipIds())
      clips.push_back({id, ReadClip(bakedFolder + "/sounds/" + id)});
    return clips;
  }
  // The music takes longest: it renders on its own thread while the effects render here.
  auto music = engine::Async([] { return RenderMusic().ToWav(); });
  for (const Effect& e : Effects()) clips.push_back({e.id, e.render().ToWav()});
  // Waits here until the music is finished.
  clips.push_back({MusicId(), music.get()});
  return clips;
}

double AudioContent::RegisterAll() {
  const auto start = std::chrono::steady_clock::now();
  // The list is a temporary that lives until the loop ends, so each clip's bytes can be moved out
  // of it instead of copied.
  for (auto& [id, wav] : Load(BakedFolder())) engine::Audio::RegisterClip(id, std::move(wav));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

engine::Template AudioContent::SoundPlayer() {
  return engine::Template("Sound", [](engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* obj = scene.Create("Sound", parent);
    obj->AddComponent<engine::AudioSource>();
    auto* sound = obj->AddComponent<SoundManage>();
    // These strings have to match the ids in Effects() letter for letter, odd spellings included,
    // since the clips are registered under those.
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
    // The id Load gives the music, taken from the same function so the two cannot drift apart.
    source->clip = MusicId();
    source->loop = true;
    source->playOnAwake = true;
    obj->AddComponent<MusicManage>();
    return obj;
  });
}
