#pragma once
#include <functional>
#include <string>

// What the saved data asks of the phone bridge. The bridge implements it, so the saved data
// reaches the bridge through this and never includes it.
class PhoneCalls {
 public:
  virtual ~PhoneCalls() = default;

  // The platform the bridge speaks for (GameConfig::ANDROID or IPHONE); any other value for a
  // bridge that is neither side.
  virtual int side() const = 0;
  virtual void ShowLeaderBoard() = 0;
  virtual void ShowMoreGame() = 0;
  virtual void HideAd() = 0;
  virtual void ShowAd() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowWindows(const std::string& title, const std::string& content) = 0;
  // Hands a slot's high score to the platform leaderboard once per new high score.
  virtual void SubmitScoreAuto(int index) = 0;
  // Asks the game server for this device's saved game data.
  virtual void RequestGameData() = 0;
  // Uploads the high score with the gem count; done is told whether the server took it.
  virtual void SaveLeveStarAndScore(int score, const std::string& stardata,
                                    const std::string& scoredata,
                                    std::function<void(bool taken)> done) = 0;
};
