/*
 * Sets up the desktop services in the order they depend on each other. The data folder comes first
 * because the settings file is looked up in it, and the companion becomes the current activity
 * before messages are installed and the network state is answered.
 */
#include "engine/DesktopServices.h"

#include <memory>

#include "engine/DataFolder.h"
#include "engine/DesktopCompanion.h"
#include "engine/PhoneMessages.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

namespace engine {

void DesktopServices::Start(Scene& scene, const Options& options) {
  DataFolder::SetOverride(options.dataDir);
  Settings::LoadFile(DataFolder::File("settings.json"));
  // Applied after the file, so an option can replace a value loaded from it.
  for (const std::string& option : options.settings) Settings::ApplyOption(option);
  // Given saved data, even an empty set, selects a store in memory instead of the one in the data
  // folder.
  if (options.savedData) {
    auto store = PrefStore::OpenMemory();
    for (const auto& [key, value] : *options.savedData) {
      if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
      else store->SetString(key, std::get<std::string>(value));
    }
    PrefStore::Install(std::move(store));
  } else {
    PrefStore::OpenInDataFolder();
  }

  DesktopCompanion::Options companion;
  if (!options.headless) companion.opener = DesktopCompanion::OpenInBrowser;
  auto activity = std::make_shared<DesktopCompanion>(std::move(companion));
  PhoneActivity::SetCurrent(activity);
  PhoneMessages::Install(scene);
  activity->AnswerNetworkState();
}

}  // namespace engine
