#include "app/Startup.h"

#include <chrono>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/PlayLoopDump.h"
#include "content/audio/AudioContent.h"
#include "data/GameData.h"
#include "data/GameDataDump.h"
#include "data/GameSettings.h"
#include "display/BaseEase.h"
#include "engine/audio/Audio.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/DumpSections.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/Device.h"
#include "engine/web/Web.h"

namespace {

nlohmann::json Sounds() {
  // Made an array up front, so a dump with no plays shows [] rather than null.
  nlohmann::json out = nlohmann::json::array();
  for (const engine::AudioPlay& p : engine::Audio::TakePlays())
    out.push_back(
        {{"number", p.number}, {"volume", p.volume}, {"clip", p.clip}, {"muted", p.muted}});
  return out;
}

}  // namespace

void Startup::SoundsAfterFirstFrame(engine::Scene& scene, Shown shown) {
  engine::Audio::ExpectClips(AudioContent::ClipIds());
  // Not begun before the first frame is out: the reading would only slow the frame down.
  auto reading = std::make_shared<std::future<AudioContent::Clips>>();
  auto frames = std::make_shared<int>(0);
  scene.AddFrameStartHook([reading, frames, shown, folder = AudioContent::BakedFolder()] {
    if (*frames < 0 || (shown && !shown()) || ++*frames < 2) return;
    if (!reading->valid())
      *reading = engine::Async([folder] {
        engine::Audio::LoadDevice();
        return AudioContent::Load(folder);
      });
    if (reading->wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    *frames = -1;
    engine::Audio::Open();
    for (auto& [id, wav] : reading->get()) engine::Audio::RegisterClip(id, std::move(wav));
  });
}

void Startup::Services(engine::Scene& scene, const Options& options, Shown shown) {
  scene.SetSortingLayers(
      {"Default", "GroundLayer", "Effect", "window", "win", "LevelTip", "wintop", "FlowAd"});
  GameSettings::RegisterDefaults();
  engine::DesktopServices::Start(
      scene, {options.dataDir, options.settings, options.headless, options.savedData});
  BaseEase::RegisterAll();
  // Headless runs keep the silent recorder, so the plays show in the dump and nothing needs a
  // sound device; the window opens the real mixer (or falls back to silence with a log line).
  if (options.headless)
    AudioContent::RegisterAll();
  else
    SoundsAfterFirstFrame(scene, std::move(shown));

  engine::DumpSections::Register("gems", [] { return GameDataDump::gems(); });
  engine::DumpSections::Register("high", [] { return GameDataDump::high(); });
  engine::DumpSections::Register("prefs", [] { return GameDataDump::prefs(); });
  engine::DumpSections::Register("phone", [] { return GameDataDump::phone(); });
  engine::DumpSections::Register("sounds", Sounds);
  if (options.webReplies) engine::Web::SetReplay(*options.webReplies);
  const bool deviceUsed =
      !options.deviceId.empty() && engine::Device::UseIdentifier(options.deviceId);
  if (!options.deviceId.empty() && !deviceUsed)
    engine::Log::Write(
        "recording: its device identifier cannot be used; playing as a device made up for the run");
  // A replay keeps nothing in the data folder, the device id included: a recording with none
  // that can be used (an older one) plays as a device of its own, never stored.
  if (options.webReplies && !deviceUsed) engine::Device::UseIdentifier(std::string(32, '0'));
  engine::DumpSections::Register("web", [] {
    return nlohmann::json{{"requests", engine::Web::TakeLog()},
                          {"NetAvailable", GameData::NetAvailable}};
  });
  PlayLoopDump::Register();
}
