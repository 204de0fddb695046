#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

class PhoneInterface;

// Everything the game keeps between runs or shares as settings, and the owner of every
// preference key. Static only; the scene controller calls InitAry, then InitGameData.
class GameData {
 public:
  GameData() = delete;

  // Bridge, high scores and modes.
  static engine::Ref<PhoneInterface> GameInterface;
  static int levelMode_Index;
  static int scoreMode_Index;
  static int LeaderNum;
  static std::vector<int> HIGHSCORE;
  static std::vector<int> SubmitHighScore;
  static std::vector<bool> CanSubmitToServer;
  static std::vector<std::string> leaderboardID;
  static std::vector<int> HighscoreType;
  static std::vector<int> levelStarAry;
  static std::vector<int> levelScoreAry;

  // Switches and platform.
  static bool music;
  static bool sound;
  static bool Init;
  static bool IsDebug;
  static int Platform;
  static int ScreenWidth;
  static int ScreeHeight;
  static std::string PhoneRatio;
  static std::string Phone_UUID;
  static std::string Phone_Name;
  static std::string UserEmails;
  static bool Adaptable;
  static int NetAvailable;

  // Server and online configuration.
  static std::string ServerHost;
  static std::string TxtServiceHost;
  static std::string ImageServiceHost;
  static std::string image_Path;
  static std::string FaceBookUrl;
  static std::string FeedBackUrl;
  static int appId;
  static bool needUpdateOnline;
  static int updateVersion;
  static int update_time_cha;
  static int local_config_version;
  static int web_config_version;
  static int activate_bool;
  static int earn_gem;
  static int InAdShow;
  static int IAd_Show;
  static std::string IAd_Unit;
  static int InterAd_rate;
  static std::string RateAppId;
  static std::string tujian_icon;
  static std::string tujian_appId;
  static int tuijian_Rate;
  static std::string flowtujian_icon;
  static std::string flowtui_appleId;

  // Counters, sign-in and earning.
  static int logTime;
  static int Rated;
  static int showhelp;
  static bool check_sign;
  static bool LogSign;
  static int DayTimes;
  static int EarnTimes;

  // Declared values that nothing reads.
  static bool ShowMainAd;
  static int update_time;
  static bool updateData;
  static float GameVersion;
  static std::string IAd_InterId;
  static int SaveTims;
  static int cmaxLevel;
  static int cmaxHint;

  // The stored int, or defaultValue when it is missing, 0 or less.
  static int ReadIntPrefs(const std::string& key, int defaultValue);
  // Stores an int at once.
  static void SaveIntPrefs(const std::string& Key, int Value);
  // The stored string, or defaultValue when it is missing or empty.
  static std::string ReadStringPrefs(const std::string& key, const std::string& defaultValue);
  // Stores a string at once.
  static void SaveStringPrefs(const std::string& Key, const std::string& Value);

  // Start-up, first thing: screen values and the high-score slots.
  static void InitAry();
  // Start-up, once per process: loads the saved values, draws the sign-in reward, on a device
  // not activated yet asks the server for its game data, and runs the sign-in check.
  static void InitGameData();

  // Marks the gem count for upload (unless already marked) and stores it.
  static void SaveGemNum(bool change);
  // Starts today's sign-in reward (LogSign false) when DayTimes seconds passed since the last.
  static void CheckSignIn();
  // Whether EarnTimes seconds passed since the last earn-gems payout.
  static bool CheckEarnTime();
  // Stores now as the time of the last earn-gems payout.
  static void SaveEarnTime();
  // Whether interval seconds passed since the time stamp last. The stamps have no year, so a
  // stamp from December counts as passed in January; any other stamp later than now does not
  // until now has passed it by interval.
  static bool TimePassed(int last, int now, int interval);

  // The best score of a slot, never below the stored one.
  static int getHighScore(int index);
  // Stores the slot's best score; with submit, hands it to the platform leaderboard.
  static void saveHighSore(int index, bool submit);
  // Logs, raises the slot's best score to tempHigh when higher and stores it; with submit, hands
  // it to the platform leaderboard. The game screen calls it at the end of a level.
  static void saveHighSore(int index, int tempHigh, bool submit);
  // Clears the pending upload marks and uploads the high score with the gem count.
  static void SaveDataToServer();

  // 2 + the index of the last piece above 0 of a "|"-separated level string; -1 when there is
  // none, the text is empty or a piece is not a decimal integer.
  static int GetUnlockLevel(const std::string& Data);
  // Receives a level star or score string of the server; keeps nothing.
  static void LoadGameData(int index, const std::string& Type, const std::string& Data);
  // Score and stars of a level of the level-by-level mode; 0 for a level not recorded.
  static int getScoreOflevel(int lev);
  static int getStarOfLevel(int lev);

  // Platform-facing calls, to the side of the bridge that Platform selects.
  static void ShowLeaderBoard();
  static void ShowMoreGame();
  static void HideAd();
  static void ShowAd();
  static void ShowInterstitial();
  static void ShowWindows(const std::string& title, const std::string& content);

  // Puts every field back to its start value (tests start clean).
  static void Reset();
};
