#pragma once
#include <string>

#include "engine/core/Object.h"
#include "events/EventDispatcher.h"

class GameControl;

// The phone bridge: what the game asks of the phone-side companion. The base versions do
// nothing; AndroidInterface and IphoneInterface are its two sides. Also where the server
// exchanges start.
class PhoneInterface : public EventDispatcher {
 public:
  // The scene controller, set right after it creates the bridge.
  engine::Ref<GameControl> Control;

  // Called by the scene controller right after creating the bridge.
  virtual void init() {}
  // The maker's other games.
  virtual void ShowMoreGame() {}
  // The platform leaderboard.
  virtual void ShowLeaderBoard() {}
  // Hands a slot's high score to the platform leaderboard once per new high score.
  virtual void SubmitScoreAuto(int index) {}
  // A short message from the phone.
  virtual void TostMessage(const std::string& msg) {}
  // The feedback page.
  virtual void ShowFeedBack() {}
  // The maker's social-network page.
  virtual void ShowFaceBook() {}
  virtual void ShowTwitter() {}
  virtual void ShowShare() {}
  // A full-screen advertisement.
  virtual void ShowInterstitial() {}
  // Hides or shows the banner advertisement.
  virtual void HideAd() {}
  virtual void ShowAd() {}
  // Saved scores or stars handed to the phone; nothing in the game calls them.
  virtual void SaveScoreData(const std::string& data) {}
  virtual void SaveStarData(const std::string& data) {}
  // The player's leaderboard score, reported by the phone.
  virtual void LeaderBoardScoreCallback(const std::string& score) {}
  // A message window; only the content is shown.
  virtual void ShowWindows(const std::string& title, const std::string& content) {}
  // Declared by the bridge; nothing calls them.
  virtual void SubmitInfiniteScoreAuto() {}
  virtual void SubmitHighScore() {}

  // Asks the game server for the online configuration. Not connected to the server yet: does
  // nothing.
  void UpdateOnlineConfig();
  // Asks the game server for this device's saved game data. Not connected to the server yet:
  // does nothing.
  void RequestGameData();
  // Uploads the high score with the gem count. Not connected to the server yet: does nothing.
  void SaveLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata);
};
