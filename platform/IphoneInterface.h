#pragma once
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "platform/PhoneInterface.h"

// The iPhone side of the phone bridge: it keeps the game's bookkeeping and makes no call of its
// own to the phone.
class IphoneInterface : public PhoneInterface {
 public:
  // Template of the leaderboard holder (a GameCenter object), set in the scene.
  engine::Template GameCenter_link;
  // Its instance under the bridge; none until init. Its presence marks the leaderboard usable.
  engine::Ref<engine::SceneObject> GameCenterObj;

  // Creates the leaderboard holder under the bridge.
  void init() override;
  // GameConfig::IPHONE.
  int side() const override;
  // The Android bookkeeping of a new high score, done only when the leaderboard holder exists.
  void SubmitScoreAuto(int index) override;
  void ShowMoreGame() override;
  // The store's rating page, only for a RateAppId longer than 5 characters.
  void OpenRatePage();
  // The store page of an app, only for an id longer than 5 characters.
  void OpenAppleAppPage(const std::string& appleId);
  void SaveScoreData(const std::string& data) override;
  void SaveStarData(const std::string& data) override;
  void ShowFeedBack() override;
  void ShowFaceBook() override;
};
