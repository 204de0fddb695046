/*
 * Handles the iPhone bridge's requests by keeping local bookkeeping and writing log lines. init
 * creates the leaderboard holder, and SubmitScoreAuto depends on it: before init has run, a new
 * high score is not taken.
 */
#include "platform/IphoneInterface.h"

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"

namespace {
// Store ids shorter than this are placeholders, not real apps.
bool UsableStoreId(const std::string& id) { return id.size() > 5; }
}  // namespace

void IphoneInterface::init() {
  // A second call keeps the existing holder rather than adding another under the bridge.
  if (GameCenterObj) return;
  GameCenterObj = GameCenter_link.Instantiate(&gameObject());
}

int IphoneInterface::side() const { return GameConfig::IPHONE; }

void IphoneInterface::SubmitScoreAuto(int index) {
  // The returned score is not needed here; the call matters for its marks in GameData,
  // SubmitHighScore and CanSubmitToServer.
  if (GameCenterObj) TakeNewHighScore(index);
}

void IphoneInterface::ShowMoreGame() {
  if (GameData::IsDebug) engine::Log::Write("ShowMoreGame");
}

void IphoneInterface::OpenRatePage() {
  if (!UsableStoreId(GameData::RateAppId)) return;
  engine::Log::Write("OpenRatePage===" + GameData::RateAppId);
}

void IphoneInterface::OpenAppleAppPage(const std::string& appleId) {
  if (GameData::IsDebug) engine::Log::Write("OpenAppleAppPage===" + appleId);
  if (!UsableStoreId(appleId)) return;
  engine::Log::Write("openAppStore===" + appleId);
}

void IphoneInterface::SaveScoreData(const std::string& data) { engine::Log::Write(data); }

void IphoneInterface::SaveStarData(const std::string& data) { engine::Log::Write(data); }

void IphoneInterface::ShowFeedBack() {
  if (GameData::IsDebug) engine::Log::Write("openWebUrl==" + GameData::FeedBackUrl);
}

void IphoneInterface::ShowFaceBook() {
  if (GameData::IsDebug) engine::Log::Write("openWebUrl==" + GameData::FaceBookUrl);
}
