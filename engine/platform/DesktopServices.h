#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/PrefStore.h"

namespace engine {

class Scene;

// Start-up of the desktop program's saved data and phone side, in one call.
class DesktopServices {
 public:
  struct Options {
    // --data-dir; empty for the default folder.
    std::string dataDir;
    // --setting key=value options, applied over the settings file.
    std::vector<std::string> settings;
    // Headless runs never open a browser; the addresses are logged instead.
    bool headless = false;
    // When set, the game plays on a memory store holding these values instead of the data
    // folder's store (a replay of a recorded session).
    std::optional<std::map<std::string, PrefStore::Entry>> savedData;
  };

  // Points the data folder, reads "settings.json" there and the options, opens the preference
  // store (or the given saved data in memory) and retries its pending writes every frame, makes
  // the desktop companion the phone's current activity, delivers phone messages to this scene and
  // sends the network state. Call after the game's setting defaults are set.
  static void Start(Scene& scene, const Options& options);
};

}  // namespace engine
