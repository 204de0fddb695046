#include "data/GameDataDump.h"

#include <nlohmann/json.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/platform/PhoneActivity.h"
#include "engine/store/PrefStore.h"

namespace {
// Saved texts come from the phone and the server and need not be valid UTF-8, which a JSON dump
// refuses; such bytes become U+FFFD.
std::string Utf8(const std::string& text) {
  // The replacement happens while dumping, so the text is written as a quoted JSON string and
  // parsed back into a plain one.
  nlohmann::json j = text;
  std::string quoted = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}
}  // namespace

nlohmann::json GameDataDump::gems() {
  return {
      {"GEMNUM", GameConfig::GEMNUM},
      {"GemChange", GameConfig::GemChange},
      {"SignInGemNum", GameConfig::SignInGemNum},
      {"LogSign", GameData::LogSign},
      {"earn_gem", GameData::earn_gem},
      {"openEarn", GameConfig::openEarn},
      {"canEarn", GameConfig::canEarn},
  };
}

nlohmann::json GameDataDump::high() {
  nlohmann::json slots = nlohmann::json::array();
  // HIGHSCORE sets the number of slots; where the other two lists are shorter, 0 and false stand
  // in.
  for (size_t i = 0; i < GameData::HIGHSCORE.size(); ++i) {
    std::string key = "HIGHSCORES_" + std::to_string(i);
    slots.push_back({
        {"HIGHSCORE", GameData::HIGHSCORE[i]},
        {"stored", engine::PrefStore::Current().GetInt(key, 0)},
        {"SubmitHighScore",
         i < GameData::SubmitHighScore.size() ? GameData::SubmitHighScore[i] : 0},
        {"CanSubmitToServer",
         i < GameData::CanSubmitToServer.size() ? bool(GameData::CanSubmitToServer[i]) : false},
    });
  }
  return slots;
}

nlohmann::json GameDataDump::prefs() {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : engine::PrefStore::Current().All()) {
    // The key the game server gave the device is its secret (a replay never has it).
    if (key == "DeviceKey") continue;
    if (const int* n = std::get_if<int>(&value)) {
      out[Utf8(key)] = *n;
    } else {
      out[Utf8(key)] = Utf8(std::get<std::string>(value));
    }
  }
  return out;
}

nlohmann::json GameDataDump::phone() {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& request : engine::PhoneActivity::TakeRequests())
    out.push_back({{"name", Utf8(request.name)}, {"value", Utf8(request.value)}});
  return out;
}
