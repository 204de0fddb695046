#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/PhoneCalls.h"
#include "engine/core/Object.h"
#include "engine/web/WebRequest.h"
#include "events/EventDispatcher.h"

class GameControl;

// The phone bridge: what the game asks of the phone-side companion. The base versions do
// nothing; AndroidInterface and IphoneInterface are its two sides. Also where the server
// exchanges start. The saved data reaches it as PhoneCalls.
class PhoneInterface : public EventDispatcher, public PhoneCalls {
 public:
  // The scene controller, set right after it creates the bridge.
  engine::Ref<GameControl> Control;

  // Called by the scene controller right after creating the bridge.
  virtual void init() {}
  // Neither side: the saved data sends such a bridge no platform call.
  int side() const override { return -1; }
  // The maker's other games.
  void ShowMoreGame() override {}
  // The platform leaderboard.
  void ShowLeaderBoard() override {}
  // Hands a slot's high score to the platform leaderboard once per new high score.
  void SubmitScoreAuto(int index) override {}
  // A short message from the phone.
  virtual void TostMessage(const std::string& msg) {}
  // The feedback page.
  virtual void ShowFeedBack() {}
  // The maker's social-network page.
  virtual void ShowFaceBook() {}
  virtual void ShowTwitter() {}
  virtual void ShowShare() {}
  // A full-screen advertisement.
  void ShowInterstitial() override {}
  // Hides or shows the banner advertisement.
  void HideAd() override {}
  void ShowAd() override {}
  // Saved scores or stars handed to the phone; nothing in the game calls them.
  virtual void SaveScoreData(const std::string& data) {}
  virtual void SaveStarData(const std::string& data) {}
  // The player's leaderboard score, reported by the phone.
  virtual void LeaderBoardScoreCallback(const std::string& score) {}
  // A message window; only the content is shown.
  void ShowWindows(const std::string& title, const std::string& content) override {}
  // Declared by the bridge; nothing calls them.
  virtual void SubmitInfiniteScoreAuto() {}
  virtual void SubmitHighScore() {}

  // The event that ends the online configuration request, with an UpdateEvent.
  static constexpr const char* EVENT_UPDATE_COMPLETE = "Event_UpdateComplete";

  // Asks the game server for the online configuration (routine GET_UPDATE); its end is
  // announced by "Event_UpdateComplete".
  void UpdateOnlineConfig();
  // Asks the game server for this device's saved game data (routine GET): activates the
  // device, may grant gems and restore the high score.
  void RequestGameData() override;
  // Uploads the high score with the gem count (routine PostLeveStarAndScore). done, when
  // given, is told whether the server took it (a "success" reply).
  void SaveLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata,
                            std::function<void(bool taken)> done = {}) override;

  // The recording of the session's game that made score, ready to send (compressed, base64url),
  // or empty when this session did not make it; set by the program while it records.
  static std::function<std::string(int score)> Recording;
  // The preference that keeps the key the server gave this device.
  static constexpr const char* kDeviceKeyPref = "DeviceKey";
  // The tag the server's pages (leaderboard, feedback) know this device by: the first 16 hex
  // digits of its key's SHA-256, so neither the key nor the id leaves in an address; empty
  // before the server gave a key.
  static std::string DeviceTag();

  // The routines: each posts its form to port 7538 of the server host and handles the reply
  // between frames.
  void GET_UPDATE();
  void GET();
  void PostLeveStarAndScore(int score, const std::string& stardata, const std::string& scoredata,
                            std::function<void(bool taken)> done = {});

  // hostStr without one trailing "/", then ":" and part.
  static std::string adaptationHost(const std::string& hostStr, const std::string& part);
  // Applies one field of a reply: key selects the rule, JsonStr is the reply's text, data the
  // reply. A field that is missing or of another type is logged and its rule skipped.
  void SaveKeyValue(const std::string& key, const std::string& JsonStr, const nlohmann::json& data);

  // What the routines do with a finished request (also for tests and fuzzing).
  void UpdateReply(const engine::WebResult& result);
  void GameDataReply(const engine::WebResult& result);
  // Whether the server took the upload.
  bool UploadReply(const engine::WebResult& result);

 protected:
  // The bookkeeping of SubmitScoreAuto on both sides: when the slot's best score beats the one
  // last handed over, marks it handed over and due for upload and answers it; otherwise 0.
  static int TakeNewHighScore(int index);
};
