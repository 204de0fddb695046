/*
 * Sends the game's requests to the Android side as name and value pairs and takes the companion's
 * answers into GameData. Outgoing calls go through Request, which fetches the activity on first
 * need and drops the event while debugging or when there is no activity; toasts take their own
 * path. Answers arrive by method name through methodTable, on the object whose name Start and init
 * set, so that name and the table's keys must match what the companion sends.
 */
#include "platform/AndroidInterface.h"

#include "data/DecimalText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DesktopCompanion.h"
#include "engine/web/WebUrl.h"

namespace {
const char* kObjectName = "AndroidManager";
const char* kNoValue = "quor";
}  // namespace

// The explicit length 16 keeps the trailing NUL in the name: 15 letters plus one. Built from the
// bare literal, the string would end before it.
const std::string AndroidInterface::kSubmitScoreAuto("SubmitScoreAuto\0", 16);

void AndroidInterface::Start() {
  gameObject().SetName(kObjectName);
  if (!GameData::IsDebug) init();
}

// Can be called repeatedly: once an activity is held it returns at once. The name is set before
// the debug check, so companion messages find the object even when no activity is fetched.
void AndroidInterface::init() {
  if (activity) return;
  gameObject().SetName(kObjectName);
  if (GameData::IsDebug) return;
  activity = engine::PhoneActivity::currentActivity();
}

void AndroidInterface::Request(const std::string& name, const std::string& value) {
  if (GameData::IsDebug) return;
  if (!activity) init();
  if (activity) activity->onEvent(name, value);
}

int AndroidInterface::side() const { return GameConfig::ANDROID; }

void AndroidInterface::ShowMoreGame() { Request("MoreGame", kNoValue); }

void AndroidInterface::ShowLeaderBoard() {
  engine::Log::Write("ShowLeaderBoard");
  // The page marks this device's row by a tag of its key, never by its id.
  engine::DesktopCompanion::SetDeviceTag(DeviceTag());
  Request("ShowLeaderBoard", kNoValue);
}

void AndroidInterface::SubmitScoreAuto(int index) {
  // TakeNewHighScore returns 0 when the score is no better than the last one submitted, and then
  // no request goes out.
  if (int high = TakeNewHighScore(index)) Request(kSubmitScoreAuto, std::to_string(high));
}

void AndroidInterface::SaveStarData(const std::string& data) { Request("SaveStarString", data); }

void AndroidInterface::SaveScoreData(const std::string& data) { Request("SaveScoreString", data); }

void AndroidInterface::ReadLoaclData() { Request("RequestGameData", kNoValue); }

void AndroidInterface::OpenGooglePlay(const std::string& url) {
  if (GameData::IsDebug) engine::Log::Write("OpenGooglePlay===" + url);
  Request("OpenGooglePlay", url);
}

void AndroidInterface::TostMessage(const std::string& msg) {
  // Toasts reach the phone even while debugging, when init leaves the bridge without an
  // activity; the current one is then asked for this call only.
  if (!activity) init();
  std::shared_ptr<engine::PhoneActivity> target =
      activity ? activity : engine::PhoneActivity::currentActivity();
  // Calls onEvent directly, since Request would return early while debugging.
  if (target) target->onEvent("TostMessage", msg);
}

void AndroidInterface::ShowFeedBack() {
  // The message is kept with the same tag, so it can be matched to the device's scores.
  engine::DesktopCompanion::SetDeviceTag(DeviceTag());
  Request("FeedBack", kNoValue);
}

void AndroidInterface::ShowFaceBook() { Request("FaceBook", kNoValue); }

void AndroidInterface::ShowTwitter() { Request("Twitter", kNoValue); }

void AndroidInterface::ShowShare() { Request("Share", kNoValue); }

void AndroidInterface::ShowInterstitial() {
  if (GameData::IsDebug) engine::Log::Write("ShowInterstitial");
  Request("Interstitial", kNoValue);
}

void AndroidInterface::HideAd() { Request("HideAds", kNoValue); }

void AndroidInterface::ShowAd() { Request("ShowAds", kNoValue); }

void AndroidInterface::ShowWindows(const std::string& title, const std::string& content) {
  Request("ShowWindows", content);
}

void AndroidInterface::GetNetWorkState() { Request("GetNetWork", kNoValue); }

// Works on entry 0 of both lists, each raised on its own: with 300 submitted and a high score of
// 600, an answer of "500" lifts the first to 500 and leaves the second. Text that does not parse,
// or a value of 0 or less, changes nothing.
void AndroidInterface::LeaderBoardScoreCallback(const std::string& score) {
  std::optional<int> value = DecimalText::Parse(score);
  if (!value || *value <= 0) return;
  if (GameData::SubmitHighScore.empty() || GameData::HIGHSCORE.empty()) return;
  if (*value > GameData::SubmitHighScore[0]) GameData::SubmitHighScore[0] = *value;
  if (*value > GameData::HIGHSCORE[0]) {
    GameConfig::GemChange = true;
    GameData::HIGHSCORE[0] = *value;
  }
  GameData::saveHighSore(0, false);
}

void AndroidInterface::LoadStarDataCallBack(const std::string& StarStr) {}

void AndroidInterface::LoadScoreDataCallBack(const std::string& ScoreStr) {
  GameData::GetUnlockLevel(ScoreStr);
}

// Only the exact text "0" means offline; an empty answer also counts as online.
void AndroidInterface::CallBackNetState(const std::string& State) {
  GameData::NetAvailable = State == "0" ? 0 : 1;
}

void AndroidInterface::BackUmengData(const std::string& Value) {
  if (Value == "1") {
    GameData::earn_gem = 1;
    GameData::SaveIntPrefs("earn_gem", 1);
  } else if (engine::WebUrl::IsServerAddress(Value) && Value != GameData::ServerHost) {
    // Only an address of a host: the text goes into every request's address.
    GameData::ServerHost = Value;
    GameData::SaveStringPrefs("ServerHost", Value);
  }
}

void AndroidInterface::BackUserNameData(const std::string& Value) {
  if (Value.empty()) return;
  GameData::UserEmails = Value;
  GameData::SaveStringPrefs("UserEmails", Value);
}

const engine::MethodTable* AndroidInterface::methodTable() const {
  using Self = AndroidInterface;
  // Adapts a callback to the table's signature by reading the message value as a string. The
  // returned lambda copies the method pointer, so it stays valid after this helper has gone out of
  // scope.
  auto with = [](void (Self::*method)(const std::string&)) {
    return [method](Self& self, const engine::Value& v) { (self.*method)(v.AsString()); };
  };
  static const engine::MethodTable table = engine::MethodTable::Of<Self>(
      nullptr, {
                   {"LeaderBoardScoreCallback", with(&Self::LeaderBoardScoreCallback)},
                   {"LoadStarDataCallBack", with(&Self::LoadStarDataCallBack)},
                   {"LoadScoreDataCallBack", with(&Self::LoadScoreDataCallBack)},
                   {"CallBackNetState", with(&Self::CallBackNetState)},
                   {"BackUmengData", with(&Self::BackUmengData)},
                   {"BackUserNameData", with(&Self::BackUserNameData)},
               });
  return &table;
}
