#pragma once
#include <memory>
#include <string>

#include "engine/core/MethodTable.h"
#include "engine/platform/PhoneActivity.h"
#include "platform/PhoneInterface.h"

// The Android side of the phone bridge: every request is one "onEvent"(name, value) on the
// current activity; the companion answers by messages to the object "AndroidManager". With
// GameData.IsDebug set, nothing but toasts reaches the phone.
class AndroidInterface : public PhoneInterface {
 public:
  // The request name of score submission: "SubmitScoreAuto" and one NUL, 16 characters.
  static const std::string kSubmitScoreAuto;

  // The Java side's current activity; none until init fetched it.
  std::shared_ptr<engine::PhoneActivity> activity;

  // First activation: names the object "AndroidManager" and, unless debugging, runs init.
  void Start() override;
  // Names the object "AndroidManager" and, unless debugging, fetches the current activity.
  void init() override;

  // GameConfig::ANDROID.
  int side() const override;
  void ShowMoreGame() override;
  void ShowLeaderBoard() override;
  void SubmitScoreAuto(int index) override;
  void SaveStarData(const std::string& data) override;
  void SaveScoreData(const std::string& data) override;
  // Asks the phone for the saved game data; nothing in the game calls it.
  void ReadLoaclData();
  // The store page of a promoted app, by its id.
  void OpenGooglePlay(const std::string& url);
  void TostMessage(const std::string& msg) override;
  void ShowFeedBack() override;
  void ShowFaceBook() override;
  void ShowTwitter() override;
  void ShowShare() override;
  void ShowInterstitial() override;
  void HideAd() override;
  void ShowAd() override;
  void ShowWindows(const std::string& title, const std::string& content) override;
  // Asks whether the network is up; the answer comes through CallBackNetState.
  void GetNetWorkState();

  // Callbacks of the companion, called by name with one string.
  // Takes a leaderboard score above the known ones into both score lists and saves it.
  void LeaderBoardScoreCallback(const std::string& score) override;
  // Saved stars: ignored.
  void LoadStarDataCallBack(const std::string& StarStr);
  // Saved level scores: only their unlock level is computed.
  void LoadScoreDataCallBack(const std::string& ScoreStr);
  // "0": no network; anything else: network.
  void CallBackNetState(const std::string& State);
  // An online parameter: "1" enables the earn-gems offer, an http or https address of a host
  // (an optional port and "/", nothing more) replaces the server host.
  void BackUmengData(const std::string& Value);
  // The player's account name, kept when not empty.
  void BackUserNameData(const std::string& Value);

  const engine::MethodTable* methodTable() const override;

 private:
  // One "onEvent" on the activity, fetching it first; nothing while debugging.
  void Request(const std::string& name, const std::string& value);
};
