#include "data/GameSettings.h"

#include <cstring>

#include "engine/store/Settings.h"

namespace {
struct Default {
  const char* key;
  const char* value;
};
// By default the game server and the picture service are looked for on this machine.
// The page addresses are placeholders of the deployment, replaced through settings.json.
constexpr Default kDefaults[] = {
    {GameSettings::kServerHost, "http://127.0.0.1/"},
    {GameSettings::kTxtServiceHost, "http://127.0.0.1:7539/"},
    {GameSettings::kImageServiceHost, "http://127.0.0.1:7539/"},
    {GameSettings::kFaceBookUrl, "https://pairlink.example/community"},
    // The game server's feedback page; the game's version goes with the message.
    {GameSettings::kFeedBackUrl, "http://127.0.0.1:7538/feedback?version=1.01"},
    {GameSettings::kMoreGamesUrl, "https://pairlink.example/games"},
    {GameSettings::kStorePageUrl, "https://pairlink.example/app?id="},
    // The game server's own page of the best scores.
    {GameSettings::kLeaderboardUrl, "http://127.0.0.1:7538/leaderboard"},
    {GameSettings::kSolvableDeals, "0"},
    {GameSettings::kReducedMotion, "0"},
    {GameSettings::kKeepProportions, "0"},
    {GameSettings::kContinueLevel, "0"},
    {GameSettings::kRecordPlay, "0"},
};
}  // namespace

void GameSettings::RegisterDefaults() {
  for (const Default& d : kDefaults) engine::Settings::SetDefault(d.key, d.value);
}

std::string GameSettings::Get(const char* key) { return engine::Settings::Get(key, BuiltIn(key)); }

std::string GameSettings::BuiltIn(const char* key) {
  for (const Default& d : kDefaults)
    if (std::strcmp(d.key, key) == 0) return d.value;
  return "";
}

bool GameSettings::IsOn(const char* key) { return engine::Settings::IsOn(key); }
