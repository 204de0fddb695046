/*
 * Keeps one level in play as a JSON text under a single preference key. Save writes what Encode
 * makes; Load hands the stored text to Decode, which checks form, ranges and board before a state
 * comes out. Save, Load and Clear do not ask Enabled, so testing the switch is left to the caller.
 */
#include "data/SavedPlay.h"

#include <map>
#include <nlohmann/json.hpp>

#include "data/GameConfig.h"
#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/StateRegistry.h"
#include "engine/store/PrefStore.h"

bool SavedPlay::Offered = false;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kSavedPlayReset(&SavedPlay::Reset);

bool SavedPlay::Enabled() { return GameSettings::IsOn(GameSettings::kContinueLevel); }

void SavedPlay::Save(const State& state) {
  engine::PrefStore::Current().SetString(kPrefKey, Encode(state));
}

void SavedPlay::Clear() {
  if (engine::PrefStore::Current().HasKey(kPrefKey))
    engine::PrefStore::Current().DeleteKey(kPrefKey);
}

std::optional<SavedPlay::State> SavedPlay::Load() {
  engine::PrefStore& store = engine::PrefStore::Current();
  if (!store.HasKey(kPrefKey)) return std::nullopt;
  std::string why;
  std::optional<State> state = Decode(store.GetString(kPrefKey), why);
  // Deleting the refused text keeps the next Load from failing on it and logging again.
  if (!state) {
    engine::Log::Write("saved game dropped: " + why);
    store.DeleteKey(kPrefKey);
  }
  return state;
}

// Decode reads these same keys; a change of form needs a new kVersion, so that older texts are
// refused.
std::string SavedPlay::Encode(const State& state) {
  return nlohmann::json{{"v", kVersion},
                        {"level", state.level},
                        {"score", state.score},
                        {"time", state.time},
                        {"cells", state.cells}}
      .dump();
}

// Types are tested before the conversions, which would throw on a wrong one. A refusal puts its
// reason in why; success leaves why untouched.
std::optional<SavedPlay::State> SavedPlay::Decode(const std::string& text, std::string& why) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return why = "not readable", std::nullopt;
  if (!j.contains("v") || j["v"] != kVersion) return why = "another version", std::nullopt;
  auto isInt = [&](const char* key) { return j.contains(key) && j[key].is_number_integer(); };
  if (!isInt("level") || !isInt("score") || !j.contains("time") || !j["time"].is_number() ||
      !j.contains("cells") || !j["cells"].is_array())
    return why = "a field is missing", std::nullopt;
  State s;
  // Read wide, so that a level or score beyond int meets the range test instead of being cut to
  // fit.
  const long long level = j["level"], score = j["score"];
  s.time = j["time"];
  if (level < 1 || level > 1000000 || score < 0 || score > 2000000000)
    return why = "level or score out of range", std::nullopt;
  s.level = static_cast<int>(level);
  s.score = static_cast<int>(score);
  if (!(s.time > 0 && s.time <= GameConfig::InfiniteMaxTime))
    return why = "no time left on the bar", std::nullopt;
  if (j["cells"].size() != static_cast<size_t>(GameConfig::xNum * GameConfig::yNum))
    return why = "the board has another size", std::nullopt;
  std::map<int, int> count;
  for (const nlohmann::json& c : j["cells"]) {
    if (!c.is_number_integer()) return why = "a cell is not a picture", std::nullopt;
    const int v = c;
    if (v < -1 || v >= GameConfig::typeNum) return why = "a cell is not a picture", std::nullopt;
    s.cells.push_back(v);
    if (v >= 0) ++count[v];
  }
  if (count.empty()) return why = "the board is empty", std::nullopt;
  // Each picture needs an even count: cells 3, 3, 5 leave picture 5 with a count of 1 and are
  // refused.
  for (const auto& [type, n] : count)
    if (n % 2 != 0) return why = "a picture without its pair", std::nullopt;
  return s;
}
