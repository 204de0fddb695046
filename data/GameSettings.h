#pragma once
#include <string>

#include "engine/platform/DesktopCompanion.h"

// The deployment's addresses: settings with built-in defaults, replaceable by the data folder's
// "settings.json" or by --setting options.
class GameSettings {
 public:
  static constexpr const char* kServerHost = "server_host";
  static constexpr const char* kTxtServiceHost = "text_service_host";
  static constexpr const char* kImageServiceHost = "image_service_host";
  // The pages the desktop companion opens.
  static constexpr const char* kFaceBookUrl = engine::DesktopCompanion::kFaceBookUrl;
  static constexpr const char* kFeedBackUrl = engine::DesktopCompanion::kFeedBackUrl;
  static constexpr const char* kMoreGamesUrl = engine::DesktopCompanion::kMoreGamesUrl;
  static constexpr const char* kStorePageUrl = engine::DesktopCompanion::kStorePageUrl;

  // Registers the built-in value of every key (the program calls it before loading settings).
  static void RegisterDefaults();
  // The current value of a key: option, file, else built-in.
  static std::string Get(const char* key);
  // The built-in value of a key.
  static std::string BuiltIn(const char* key);
};
