#pragma once
#include <nlohmann/json_fwd.hpp>

// Sections of the headless driver's state dump that belong to the saved data and the phone.
class GameDataDump {
 public:
  // Gem count, its upload mark, today's sign-in reward and the earn-gems state.
  static nlohmann::json gems();
  // Per high-score slot: best score in memory, stored, handed to the leaderboard, upload mark.
  static nlohmann::json high();
  // Every stored preference key with its value.
  static nlohmann::json prefs();
  // The phone requests made since the last call, each {"name", "value"}.
  static nlohmann::json phone();
};
