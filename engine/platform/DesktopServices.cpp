#include "engine/platform/DesktopServices.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/DesktopCompanion.h"
#include "engine/platform/PhoneMessages.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/web/Web.h"

namespace engine {

void DesktopServices::Start(Scene& scene, const Options& options) {
  // Must come first: the settings file and the store are looked up in this folder.
  DataFolder::SetOverride(options.dataDir);
  Settings::LoadFile(DataFolder::File("settings.json"));
  // Applied after the file has been loaded, in the order given.
  for (const std::string& option : options.settings) Settings::ApplyOption(option);
  if (options.savedData) {
    // Given saved data goes into a memory store, in place of the one in the data folder.
    auto store = PrefStore::OpenMemory();
    for (const auto& [key, value] : *options.savedData) {
      if (const int* i = std::get_if<int>(&value))
        store->SetInt(key, *i);
      else
        store->SetString(key, std::get<std::string>(value));
    }
    PrefStore::Install(std::move(store));
  } else {
    PrefStore::OpenInDataFolder();
  }
  // Writes a full disk or another program held back are tried again between frames.
  scene.AddFrameStartHook([] { PrefStore::Current().Retry(); });

  DesktopCompanion::Options companion;
  // Without an opener the companion just logs addresses.
  if (!options.headless) companion.opener = DesktopCompanion::OpenInBrowser;
  auto activity = std::make_shared<DesktopCompanion>(std::move(companion));
  PhoneActivity::SetCurrent(activity);
  PhoneMessages::Install(scene);
  Web::Install(scene);
  // Comes last because the answer travels through PhoneMessages, installed above.
  activity->AnswerNetworkState();
}

}  // namespace engine
