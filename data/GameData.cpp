/*
 * Holds the game's shared state in static fields, fills it from the preference store, and routes
 * score, ad, window and upload requests to the phone bridge. InitAry comes first: it sizes the
 * per-leaderboard arrays, and until then score reads give 0 and score saves are dropped.
 * InitGameData then loads the stored values, restores the marks of an unfinished upload and checks
 * the sign-in wait. Later changes go to the store as they are saved, while SaveDataToServer turns
 * the gem and score marks into one upload and puts them back if it fails.
 */
#include "data/GameData.h"

#include <cstdint>

#include "data/DecimalText.h"
#include "data/GameConfig.h"
#include "data/GameSettings.h"
#include "data/PhoneCalls.h"
#include "data/publicMethods.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/core/StateRegistry.h"
#include "engine/platform/Device.h"
#include "engine/store/PrefStore.h"

namespace {
const char* kLeaderboardId = "com.Tarvendo.gendrivo.leader";
// What an upload that the server has not taken yet carried: kept in the store, so an upload
// lost at quit goes out in the next run.
const char* kUploadPending = "UploadPending";
// Bit flags kept together in one stored integer: 1 means gems, 2 means the score, 3 both, and 0
// that nothing is outstanding.
constexpr int kPendingGems = 1, kPendingScore = 2;
// Number of the latest upload. The reply handler compares its own copy with this to tell whether a
// newer upload has since rewritten the stored pending flags.
int g_uploadSerial = 0;
const engine::StateReset kUploadSerialReset([] { g_uploadSerial = 0; });

std::string HighScoreKey(int index) { return "HIGHSCORES_" + std::to_string(index); }

// The sign is tested before the cast, since a negative index turned into size_t would become a
// huge number. Before InitAry the array is empty, so no index passes.
bool HasSlot(int index) {
  return index >= 0 && static_cast<size_t>(index) < GameData::HIGHSCORE.size();
}

// The bridge, as the saved data calls it.
PhoneCalls* Bridge() { return dynamic_cast<PhoneCalls*>(GameData::GameInterface.object()); }

// The bridge when it is the side of the given platform; the one place that picks the side.
PhoneCalls* SideFor(int platform) {
  // Two things must agree with the argument: the configured platform and the side the bridge
  // reports for itself. A missing bridge gives null, so callers need only one test.
  PhoneCalls* bridge = Bridge();
  return bridge && GameData::Platform == platform && bridge->side() == platform ? bridge : nullptr;
}
// Tries Android, then the iPhone. The result is null on another platform, without a bridge, or
// when the bridge belongs to the other side; callers then quietly do nothing.
PhoneCalls* Side() {
  PhoneCalls* android = SideFor(GameConfig::ANDROID);
  return android ? android : SideFor(GameConfig::IPHONE);
}

// The bridge when the platform is one that has a bridge.
PhoneCalls* PlatformBridge() {
  // Unlike SideFor, this looks at the platform setting only and does not compare it with the
  // bridge's own side.
  if (GameData::Platform != GameConfig::ANDROID && GameData::Platform != GameConfig::IPHONE)
    return nullptr;
  return Bridge();
}
}  // namespace

engine::Ref<PhoneInterface> GameData::GameInterface;
int GameData::levelMode_Index = 0;
int GameData::scoreMode_Index = 0;
int GameData::LeaderNum = 1;
std::vector<int> GameData::HIGHSCORE;
std::vector<int> GameData::SubmitHighScore;
std::vector<bool> GameData::CanSubmitToServer;
std::vector<std::string> GameData::leaderboardID;
std::vector<int> GameData::HighscoreType;
std::vector<int> GameData::levelStarAry;
std::vector<int> GameData::levelScoreAry;

bool GameData::music = true;
bool GameData::sound = true;
bool GameData::Init = false;
bool GameData::IsDebug = false;
int GameData::Platform = 2;
int GameData::ScreenWidth = 0;
int GameData::ScreeHeight = 0;
std::string GameData::PhoneRatio;
std::string GameData::Phone_UUID;
std::string GameData::Phone_Name;
std::string GameData::UserEmails;
bool GameData::Adaptable = true;
int GameData::NetAvailable = 0;

// The host and address fields start with built-in values at program start-up, before InitAry
// registers the defaults; InitGameData later replaces them with the configured ones.
std::string GameData::ServerHost = GameSettings::BuiltIn(GameSettings::kServerHost);
std::string GameData::TxtServiceHost = GameSettings::BuiltIn(GameSettings::kTxtServiceHost);
std::string GameData::ImageServiceHost = GameSettings::BuiltIn(GameSettings::kImageServiceHost);
std::string GameData::image_Path = "images/icon/";
std::string GameData::FaceBookUrl = GameSettings::BuiltIn(GameSettings::kFaceBookUrl);
std::string GameData::FeedBackUrl = GameSettings::BuiltIn(GameSettings::kFeedBackUrl);
int GameData::appId = 26;
bool GameData::needUpdateOnline = true;
int GameData::updateVersion = 0;
int GameData::update_time_cha = 1;
int GameData::local_config_version = 0;
int GameData::web_config_version = 1;
int GameData::activate_bool = 0;
int GameData::earn_gem = 0;
int GameData::InAdShow = 0;
int GameData::IAd_Show = 0;
std::string GameData::IAd_Unit;
int GameData::InterAd_rate = 3;
std::string GameData::RateAppId;
std::string GameData::tujian_icon;
std::string GameData::tujian_appId;
int GameData::tuijian_Rate = 0;
std::string GameData::flowtujian_icon;
std::string GameData::flowtui_appleId;

int GameData::logTime = 0;
int GameData::Rated = 0;
int GameData::showhelp = 0;
bool GameData::check_sign = true;
bool GameData::LogSign = true;
int GameData::DayTimes = 30000;
int GameData::EarnTimes = 20000;

bool GameData::ShowMainAd = false;
int GameData::update_time = 0;
bool GameData::updateData = false;
float GameData::GameVersion = 1.01f;
std::string GameData::IAd_InterId;
int GameData::SaveTims = 0;
int GameData::cmaxLevel = 1;
int GameData::cmaxHint = 1;
// Back to the start values whenever all process-wide state is reset.
const engine::StateReset kGameDataReset(&GameData::Reset);

// A stored value of zero or below counts as absent, so it comes back as the default. With a
// default of 5, a stored 0 reads as 5 and a stored 1 reads as 1. Settings where 0 has a meaning of
// its own therefore need 0 as their default.
int GameData::ReadIntPrefs(const std::string& key, int defaultValue) {
  int value = engine::PrefStore::Current().GetInt(key, 0);
  return value <= 0 ? defaultValue : value;
}

void GameData::SaveIntPrefs(const std::string& Key, int Value) {
  engine::PrefStore::Current().SetInt(Key, Value);
}

// An empty stored string is treated like a missing key, so saving an empty text brings the default
// back at the next read.
std::string GameData::ReadStringPrefs(const std::string& key, const std::string& defaultValue) {
  std::string value = engine::PrefStore::Current().GetString(key, "");
  return value.empty() ? defaultValue : value;
}

void GameData::SaveStringPrefs(const std::string& Key, const std::string& Value) {
  engine::PrefStore::Current().SetString(Key, Value);
}

void GameData::InitAry() {
  GameSettings::RegisterDefaults();
  int width = engine::Device::ScreenWidth(), height = engine::Device::ScreenHeight();
  ScreenWidth = width;
  ScreeHeight = height;
  // Built from the measured size before the fallback below, so an unknown screen reads "0x0" here
  // even though the size fields become 800 and 480.
  PhoneRatio = std::to_string(width) + "x" + std::to_string(height);
  // One zero side is enough to replace both, which keeps the pair consistent.
  if (width == 0 || height == 0) {
    ScreenWidth = 800;
    ScreeHeight = 480;
  }
  if (IsDebug) NetAvailable = 1;
  // One entry per leaderboard; a non-zero entry lets getHighScore read that slot's stored score. A
  // slot beyond the end of this list is served from memory alone.
  HighscoreType = {1};
  HIGHSCORE.clear();
  SubmitHighScore.clear();
  CanSubmitToServer.clear();
  // The three arrays grow together so that one index is valid in all of them. Running this again
  // drops the scores and marks held in memory, but not those in the store.
  for (int i = 0; i < LeaderNum; ++i) {
    HIGHSCORE.push_back(0);
    SubmitHighScore.push_back(0);
    CanSubmitToServer.push_back(false);
  }
  leaderboardID = {kLeaderboardId};
}

void GameData::InitGameData() {
  TxtServiceHost = GameSettings::Get(GameSettings::kTxtServiceHost);
  ImageServiceHost = GameSettings::Get(GameSettings::kImageServiceHost);
  FaceBookUrl = GameSettings::Get(GameSettings::kFaceBookUrl);
  FeedBackUrl = GameSettings::Get(GameSettings::kFeedBackUrl);

  // A host saved in the store wins over the configured one, which serves only as the default.
  ServerHost = ReadStringPrefs("ServerHost", GameSettings::Get(GameSettings::kServerHost));
  local_config_version = ReadIntPrefs("local_config_version", 0);
  web_config_version = ReadIntPrefs("web_config_version", 1);
  activate_bool = ReadIntPrefs("activate", 0);
  GameConfig::SignInGemNum = publicMethods::getRandom(0, 10) > 4 ? 3 : 2;
  earn_gem = ReadIntPrefs("earn_gem", 0);
  if (IsDebug) earn_gem = 1;
  InterAd_rate = ReadIntPrefs("InterAd_rate", 5);
  showhelp = ReadIntPrefs("showhelp", 0);
  // Counts the calls of this method across runs: a stored 4 becomes 5 and is written back at once,
  // so the count survives an early quit.
  logTime = engine::AddSaturated(ReadIntPrefs("logTime", 0), 1);
  SaveIntPrefs("logTime", logTime);
  GameConfig::GEMNUM = ReadIntPrefs("GemNum", 0);
  // Flags left by an upload that was never confirmed. Restoring the marks makes the next
  // SaveDataToServer include those results; the score mark needs the array InitAry built, and a
  // negative slot fails the size test through the cast.
  const int pending = ReadIntPrefs(kUploadPending, 0);
  if (pending & kPendingGems) GameConfig::GemChange = true;
  if ((pending & kPendingScore) && static_cast<size_t>(scoreMode_Index) < CanSubmitToServer.size())
    CanSubmitToServer[scoreMode_Index] = true;
  // A name or address already set in this run is kept; the store only fills an empty field.
  if (Phone_Name.empty()) Phone_Name = ReadStringPrefs("PhoneName", "");
  if (UserEmails.empty()) UserEmails = ReadStringPrefs("UserEmails", "");
  updateVersion = ReadIntPrefs("updateVersion", 0);
  update_time_cha = ReadIntPrefs("updateTimeCha", 1);
  Rated = ReadIntPrefs("Rated", 0);
  InAdShow = ReadIntPrefs("InAdShow", 0);
  IAd_Show = ReadIntPrefs("IAdShow", 0);
  IAd_Unit = ReadStringPrefs("IAdUnit", "");
  RateAppId = ReadStringPrefs("RateAppId", "");
  tujian_icon = ReadStringPrefs("tujian_icon", "");
  tujian_appId = ReadStringPrefs("tujian_appId", "");
  flowtujian_icon = ReadStringPrefs("flowtujian_icon", "");
  flowtui_appleId = ReadStringPrefs("flowtui_appleId", "");
  tuijian_Rate = ReadIntPrefs("tuijian_Rate", 0);
  // Without stored activation the bridge is asked for the game data, and the online update is
  // switched off whether or not a bridge was there to ask.
  if (activate_bool == 0) {
    if (PhoneCalls* bridge = PlatformBridge()) bridge->RequestGameData();
    needUpdateOnline = false;
  }
  if (check_sign) CheckSignIn();
}

void GameData::SaveGemNum(bool change) {
  // The mark is sticky: passing false never clears an earlier true, so a change that has not been
  // uploaded is not forgotten. SaveDataToServer is what clears it.
  if (!GameConfig::GemChange) GameConfig::GemChange = change;
  SaveIntPrefs("GemNum", GameConfig::GEMNUM);
}

bool GameData::TimePassed(int last, int now, int interval) {
  // Stamps count 30-day months (the 31st reads as the next month's 1st) and no year.
  constexpr int kMonth = 2592000, kDay = 86400;
  // A stamp is month * 2592000 + day * 86400 + seconds of the day, with months and days counted
  // from 1. December 1st is thus 31190400 and February 1st 5270400. January 31st also gives
  // 5270400, which is why the year-end test reaches one day past that.
  constexpr int kDecemberFirst = 12 * kMonth + kDay, kFebruaryFirst = 2 * kMonth + kDay;
  // Past the last second of December 31st: no clock gave it, so nothing can wait for it.
  constexpr int kBeyondDecember = 13 * kMonth + 2 * kDay;
  // Across the year end the January stamp is the smaller one. Any other stamp later than now (a
  // clock set back, the autumn hour, a 31st before the 1st) waits until it has passed.
  if (last >= kBeyondDecember || (last >= kDecemberFirst && now < kFebruaryFirst + kDay))
    return true;
  // Subtracting in 64 bits cannot overflow for any two stamps. A negative difference means last
  // lies ahead of now, and it stays below a positive interval. March 31st and April 1st share the
  // stamp 10454400, so noon to noon between them counts as 0 seconds.
  return int64_t(now) - last >= interval;
}

void GameData::CheckSignIn() {
  // With no stamp stored, last is 0 and the wait counts as over. Otherwise DayTimes of 30000
  // seconds must pass, which is 8 hours 20 minutes. The new stamp is written as soon as the wait
  // is found to be over, so the next one starts from this check.
  int last = ReadIntPrefs("LastTimes", 0);
  int now = publicMethods::GetTimes();
  if (TimePassed(last, now, DayTimes)) {
    SaveIntPrefs("LastTimes", now);
    LogSign = false;
  }
}

// Only reads the stamp, so it can be asked repeatedly; SaveEarnTime starts the next wait. At the
// start value of EarnTimes, 19999 seconds are too few and 20000 are enough.
bool GameData::CheckEarnTime() {
  return TimePassed(ReadIntPrefs("LastEarnTimes", 0), publicMethods::GetTimes(), EarnTimes);
}

void GameData::SaveEarnTime() { SaveIntPrefs("LastEarnTimes", publicMethods::GetTimes()); }

int GameData::getHighScore(int index) {
  if (!HasSlot(index)) return 0;
  int stored = 0;
  bool kept = static_cast<size_t>(index) < HighscoreType.size() && HighscoreType[index] != 0;
  if (kept) stored = ReadIntPrefs(HighScoreKey(index), 0);
  // The larger of memory and store wins: 120 in memory and 300 stored gives 300 in both. A higher
  // value in memory is returned but not written here; the save methods do that.
  if (HIGHSCORE[index] < stored) {
    HIGHSCORE[index] = stored;
    SaveIntPrefs(HighScoreKey(index), stored);
  }
  return HIGHSCORE[index];
}

void GameData::saveHighSore(int index, bool submit) {
  if (!HasSlot(index)) return;
  SaveIntPrefs(HighScoreKey(index), getHighScore(index));
  if (!submit) return;
  if (PhoneCalls* side = Side()) side->SubmitScoreAuto(index);
}

void GameData::saveHighSore(int index, int tempHigh, bool submit) {
  engine::Log::Write("saveHighSore===" + std::to_string(index) + "===" + std::to_string(tempHigh));
  if (!HasSlot(index)) return;
  // Only a strictly higher score is stored, so a tie writes nothing. The submission below does not
  // depend on this and goes out even when the record stands.
  if (getHighScore(index) < tempHigh) {
    HIGHSCORE[index] = tempHigh;
    SaveIntPrefs(HighScoreKey(index), tempHigh);
  }
  if (!submit) return;
  // Every platform that is not the iPhone takes the Android side here.
  const int side = Platform == GameConfig::IPHONE ? GameConfig::IPHONE : GameConfig::ANDROID;
  PhoneCalls* bridge = Bridge();
  if (bridge && bridge->side() == side) bridge->SubmitScoreAuto(index);
}

void GameData::SaveDataToServer() {
  PhoneCalls* bridge = Bridge();
  // Nothing can be sent, so nothing is cleared.
  if (!bridge) return;
  const int slot = scoreMode_Index;
  const bool hasSlot = slot >= 0 && static_cast<size_t>(slot) < CanSubmitToServer.size();
  const int pending = (GameConfig::GemChange ? kPendingGems : 0) |
                      (hasSlot && CanSubmitToServer[slot] ? kPendingScore : 0);
  // Marks are cleared before sending, so a gem or score change made while the upload is under way
  // sets them afresh and is not wiped by its reply.
  if (hasSlot) CanSubmitToServer[slot] = false;
  GameConfig::GemChange = false;
  // Stored before the send, so a quit at any point before the reply leaves the flags for
  // InitGameData to find.
  SaveIntPrefs(kUploadPending, pending);
  const int serial = ++g_uploadSerial;
  // An upload the server did not take (no reply, a time-out, an empty, broken or unsuccessful
  // reply) marks its results again, so they go out at the next chance.
  bridge->SaveLeveStarAndScore(getHighScore(slot), "1", "1", [slot, pending, serial](bool taken) {
    // Only the newest upload may clear the stored flags. If upload 2 starts before upload 1 is
    // answered, the reply to 1 finds serial 1 against 2 and leaves the flags of upload 2 alone.
    if (taken) {
      if (serial == g_uploadSerial) SaveIntPrefs(kUploadPending, 0);
      return;
    }
    if (pending & kPendingGems) GameConfig::GemChange = true;
    // The size is checked again because the array may have been emptied or rebuilt before the
    // reply. The score flag is set only for a valid slot, so slot cannot be negative here.
    if ((pending & kPendingScore) && static_cast<size_t>(slot) < CanSubmitToServer.size())
      CanSubmitToServer[slot] = true;
  });
}

// Reads numbers separated by bars, one per level from level 1, and returns the level after the
// last positive one. "5|3|0" gives 3, and "5|0|2" gives 4 despite the gap. Empty text, no positive
// number, or a single unreadable piece gives -1; a trailing bar leaves an empty piece and so does
// the same.
int GameData::GetUnlockLevel(const std::string& Data) {
  if (Data.empty()) return -1;
  int result = -1;
  size_t start = 0;
  for (int i = 0;; ++i) {
    size_t bar = Data.find('|', start);
    // For the last piece bar is npos, and the oversized length is cut by substr to the end of the
    // text.
    std::optional<int> value = DecimalText::Parse(Data.substr(start, bar - start));
    if (!value) return -1;
    // Index i stands for level i + 1, so the level it opens is i + 2.
    if (*value > 0) result = i + 2;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return result;
}

void GameData::LoadGameData(int index, const std::string& Type, const std::string& Data) {}

// Levels count from 1 and the array from 0, so level 1 reads entry 0. A level with no entry, or a
// number below 1, scores 0.
int GameData::getScoreOflevel(int lev) {
  bool recorded = lev >= 1 && static_cast<size_t>(lev) <= levelScoreAry.size();
  return recorded ? levelScoreAry[lev - 1] : 0;
}

int GameData::getStarOfLevel(int lev) {
  bool recorded = lev >= 1 && static_cast<size_t>(lev) <= levelStarAry.size();
  return recorded ? levelStarAry[lev - 1] : 0;
}

void GameData::ShowLeaderBoard() {
  if (PhoneCalls* side = Side()) side->ShowLeaderBoard();
}

void GameData::ShowMoreGame() {
  if (PhoneCalls* side = Side()) side->ShowMoreGame();
}

void GameData::HideAd() {
  if (IsDebug) engine::Log::Write("HideAd");
  if (PhoneCalls* side = Side()) side->HideAd();
}

void GameData::ShowAd() {
  if (IsDebug) engine::Log::Write("ShowAd");
  if (PhoneCalls* side = Side()) side->ShowAd();
}

// A higher InterAd_rate lets more draws through on the iPhone: at 5, a draw of 4 shows the ad and
// a draw of 5 does not. The other side shows it on every call.
void GameData::ShowInterstitial() {
  PhoneCalls* side = Side();
  if (!side) return;
  // The iPhone shows one only at the configured rate.
  if (side->side() == GameConfig::IPHONE && publicMethods::getRandom(0, 10) >= InterAd_rate) return;
  side->ShowInterstitial();
}

void GameData::ShowWindows(const std::string& title, const std::string& content) {
  if (PhoneCalls* side = Side()) side->ShowWindows(title, content);
}

// Repeats the start values of the definitions above, so a new or changed field has to be updated
// in both places. The store is left untouched, and the arrays stay empty until InitAry runs again.
void GameData::Reset() {
  GameInterface.reset();
  levelMode_Index = 0;
  scoreMode_Index = 0;
  LeaderNum = 1;
  HIGHSCORE.clear();
  SubmitHighScore.clear();
  CanSubmitToServer.clear();
  leaderboardID.clear();
  HighscoreType.clear();
  levelStarAry.clear();
  levelScoreAry.clear();
  music = true;
  sound = true;
  Init = false;
  IsDebug = false;
  Platform = 2;
  ScreenWidth = 0;
  ScreeHeight = 0;
  PhoneRatio.clear();
  Phone_UUID.clear();
  Phone_Name.clear();
  UserEmails.clear();
  Adaptable = true;
  NetAvailable = 0;
  ServerHost = GameSettings::BuiltIn(GameSettings::kServerHost);
  TxtServiceHost = GameSettings::BuiltIn(GameSettings::kTxtServiceHost);
  ImageServiceHost = GameSettings::BuiltIn(GameSettings::kImageServiceHost);
  image_Path = "images/icon/";
  FaceBookUrl = GameSettings::BuiltIn(GameSettings::kFaceBookUrl);
  FeedBackUrl = GameSettings::BuiltIn(GameSettings::kFeedBackUrl);
  appId = 26;
  needUpdateOnline = true;
  updateVersion = 0;
  update_time_cha = 1;
  local_config_version = 0;
  web_config_version = 1;
  activate_bool = 0;
  earn_gem = 0;
  InAdShow = 0;
  IAd_Show = 0;
  IAd_Unit.clear();
  InterAd_rate = 3;
  RateAppId.clear();
  tujian_icon.clear();
  tujian_appId.clear();
  tuijian_Rate = 0;
  flowtujian_icon.clear();
  flowtui_appleId.clear();
  logTime = 0;
  Rated = 0;
  showhelp = 0;
  check_sign = true;
  LogSign = true;
  DayTimes = 30000;
  EarnTimes = 20000;
  ShowMainAd = false;
  update_time = 0;
  updateData = false;
  GameVersion = 1.01f;
  IAd_InterId.clear();
  SaveTims = 0;
  cmaxLevel = 1;
  cmaxHint = 1;
}
