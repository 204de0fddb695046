#pragma once
#include <string>

#include "display/Motion.h"
#include "display/ScreenAdaptation.h"
#include "engine/platform/DesktopCompanion.h"

// The deployment's addresses and the player's comfort switches: settings with built-in defaults,
// replaceable by the data folder's "settings.json" or by --setting options.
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
  static constexpr const char* kLeaderboardUrl = engine::DesktopCompanion::kLeaderboardUrl;
  // Switches, "1" on and "0" (the default) off: every deal and shuffle can be cleared; effects
  // that move or flash are left out.
  static constexpr const char* kSolvableDeals = "solvable_deals";
  static constexpr const char* kReducedMotion = Motion::kSetting;
  static constexpr const char* kKeepProportions = ScreenAdaptation::kKeepProportions;
  // A level in play is kept and offered again at the next start after a kill or a quit.
  static constexpr const char* kContinueLevel = "continue_level";
  // The window runs fixed frames of --step instead of the wall clock's (every session is recorded
  // either way; this once was what made a window's session recordable).
  static constexpr const char* kRecordPlay = "record_play";

  // Registers the built-in value of every key (the program calls it before loading settings).
  static void RegisterDefaults();
  // The current value of a key: option, file, else built-in.
  static std::string Get(const char* key);
  // The built-in value of a key.
  static std::string BuiltIn(const char* key);
  // Whether a switch is on (engine::Settings::IsOn).
  static bool IsOn(const char* key);
};
