/*
 * Posts three kinds of form to the server (online configuration, stored game data, score upload)
 * and takes the JSON replies into GameData and the preferences. A reply's body passes ReplyObject
 * first, then typed readers that log and skip a bad field, and SaveKeyValue stores one named
 * setting at a time. A device key from a successful data or upload reply is kept and goes into
 * later forms of those two kinds. TakeNewHighScore stands apart: it works on the local score lists
 * that the platform bridges submit from.
 */
#include "platform/PhoneInterface.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "data/DecimalText.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Sha256.h"
#include "engine/web/Web.h"
#include "events/UpdateEvent.h"

using nlohmann::json;

namespace {

const char* kServerPort = "7538";
// Ids and icon names become preference keys and, for icons, cache file names.
constexpr size_t kMaxIdLength = 128;

void LogField(const std::string& field, const char* why) {
  engine::Log::Write("=====reply====" + field + "====" + why + "=====");
}

// The reply as a JSON object; none when it is empty or not a JSON object, which the routines
// treat alike.
std::optional<json> ReplyObject(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests,
  // instead of throwing.
  json data = json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    engine::Log::Write("=====reply====not a JSON object=====");
    return std::nullopt;
  }
  return data;
}

const json* Field(const json& data, const std::string& field) {
  auto it = data.find(field);
  if (it == data.end()) {
    LogField(field, "missing");
    return nullptr;
  }
  return &*it;
}

std::optional<int64_t> WideField(const json& data, const std::string& field) {
  const json* v = Field(data, field);
  if (!v) return std::nullopt;
  // Unsigned comes first because is_number_integer is also true for unsigned values. Anything
  // above INT64_MAX is capped there, as the plain cast would turn it negative. A fraction, or
  // digits in quotes, is refused below.
  if (v->is_number_unsigned()) return int64_t(std::min<uint64_t>(v->get<uint64_t>(), INT64_MAX));
  if (v->is_number_integer()) return v->get<int64_t>();
  LogField(field, "not a whole number");
  return std::nullopt;
}

std::optional<int> IntField(const json& data, const std::string& field) {
  std::optional<int64_t> v = WideField(data, field);
  if (!v) return std::nullopt;
  // Refused rather than cut down: 3000000000 fits 64 bits but not an int, and the cast would give
  // a different number.
  if (*v < INT_MIN || *v > INT_MAX) {
    LogField(field, "out of range");
    return std::nullopt;
  }
  return int(*v);
}

std::optional<std::string> TextField(const json& data, const std::string& field) {
  const json* v = Field(data, field);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    LogField(field, "not a text");
    return std::nullopt;
  }
  return v->get<std::string>();
}

// A text that may become a preference key or a file name.
std::optional<std::string> IdField(const json& data, const std::string& field) {
  std::optional<std::string> v = TextField(data, field);
  if (!v) return std::nullopt;
  bool control = false;
  // The unsigned type matters: as plain char, UTF-8 bytes of 0x80 and above may be negative and
  // would pass for control characters.
  for (unsigned char c : *v) control |= c < 0x20 || c == 0x7f;
  // The limit counts bytes: 128 pass, 129 do not. An empty text is accepted here, so a caller that
  // needs a non-empty one must check.
  if (v->size() > kMaxIdLength || control) {
    LogField(field, "not a usable id");
    return std::nullopt;
  }
  return v;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// No value means the field was absent or bad, and the current setting stays. An equal value skips
// the preference write.
void SetIfDiffers(int& field, std::optional<int> value, const char* key) {
  if (!value || *value == field) return;
  field = *value;
  GameData::SaveIntPrefs(key, field);
}

void SetIfDiffers(std::string& field, std::optional<std::string> value, const char* key) {
  if (!value || *value == field) return;
  field = *value;
  GameData::SaveStringPrefs(key, field);
}

// A promoted app replaced by another: the old one counts as not viewed again (its mark, the id
// followed by suffix, goes back to 0). Whether it was replaced.
bool ReplaceAppId(std::string& field, std::optional<std::string> value, const std::string& suffix,
                  const char* key) {
  if (!value || *value == field) return false;
  // Must run before field is overwritten, since the mark's key is built from the old id: going
  // from "111111" to "222222" with "_tui" resets "111111_tui".
  GameData::SaveIntPrefs(field + suffix, 0);
  field = *value;
  GameData::SaveStringPrefs(key, field);
  return true;
}

// A server that refused an upload with a recording may be one that does not take them: the
// rest of this run uploads without.
bool g_recordingRefused = false;

// The common fields of the three forms, in their order; the device key once the server gave one.
void AddDevice(engine::WebForm& form) {
  form.Add("phoneId", GameData::Phone_UUID);
  std::string key = GameData::ReadStringPrefs(PhoneInterface::kDeviceKeyPref, "");
  if (!key.empty()) form.Add("deviceKey", key);
}

// The key a successful reply gives a device that had none: 32 lowercase hex digits.
void KeepDeviceKey(const json& data) {
  // Looked up directly rather than through Field, so a reply without a key leaves no log line.
  auto it = data.find("DeviceKey");
  if (it == data.end() || !it->is_string()) return;
  const std::string key = it->get<std::string>();
  bool hex = key.size() == 32;
  for (char c : key) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  if (!hex) {
    LogField("DeviceKey", "not a device key");
    return;
  }
  GameData::SaveStringPrefs(PhoneInterface::kDeviceKeyPref, key);
}
void AddPhone(engine::WebForm& form) {
  form.Add("Ratio", GameData::PhoneRatio);
  form.Add("PName", GameData::Phone_Name);
  form.Add("Emails", GameData::UserEmails);
}
void AddApp(engine::WebForm& form, const char* synctype) {
  form.Add("synctype", synctype);
  form.Add("appId", GameData::appId);
  form.Add("phoneType", GameData::Platform == GameConfig::IPHONE ? "iphone" : "android");
}

}  // namespace

std::function<std::string(int score)> PhoneInterface::Recording;

void PhoneInterface::UpdateOnlineConfig() { GET_UPDATE(); }

void PhoneInterface::RequestGameData() { GET(); }

void PhoneInterface::SaveLeveStarAndScore(int score, const std::string& stardata,
                                          const std::string& scoredata,
                                          std::function<void(bool)> done) {
  PostLeveStarAndScore(score, stardata, scoredata, std::move(done));
}

std::string PhoneInterface::DeviceTag() {
  const std::string key = GameData::ReadStringPrefs(kDeviceKeyPref, "");
  // The tag is the first 16 hex digits of the key's SHA-256, so it is the same for the same key
  // without showing the key itself. Without a stored key the tag is empty.
  return key.empty() ? "" : engine::Sha256Hex(key).substr(0, 16);
}

std::string PhoneInterface::adaptationHost(const std::string& hostStr, const std::string& part) {
  std::string host = hostStr;
  // Drops one trailing slash so the port follows the host directly: "host/" with "7538" gives
  // "host:7538".
  if (!host.empty() && host.back() == '/') host.pop_back();
  return host + ":" + part;
}

void PhoneInterface::GET_UPDATE() {
  engine::WebForm form;
  AddApp(form, "branddata");
  form.Add("ver", GameData::IsDebug ? 0 : GameData::updateVersion);
  auto request = engine::Web::Post(adaptationHost(GameData::ServerHost, kServerPort), form, this);
  // The reply comes later, so the handler reaches the bridge through this Ref and ignores the
  // reply when get() yields null.
  engine::Ref<PhoneInterface> self(this);
  engine::Web::Await(*this, "GET_UPDATE", request, [self](const engine::WebResult& result) {
    if (PhoneInterface* bridge = self.get()) bridge->UpdateReply(result);
  });
}

void PhoneInterface::GET() {
  engine::WebForm form;
  AddApp(form, "updatedata");
  AddDevice(form);
  AddPhone(form);
  auto request = engine::Web::Post(adaptationHost(GameData::ServerHost, kServerPort), form, this);
  engine::Ref<PhoneInterface> self(this);
  engine::Web::Await(*this, "GET", request, [self](const engine::WebResult& result) {
    if (PhoneInterface* bridge = self.get()) bridge->GameDataReply(result);
  });
}

void PhoneInterface::PostLeveStarAndScore(int score, const std::string& stardata,
                                          const std::string& scoredata,
                                          std::function<void(bool)> done) {
  engine::WebForm form;
  AddApp(form, "updatedata");
  AddDevice(form);
  form.Add("gems", GameConfig::GEMNUM);
  form.Add("score", score);
  form.Add("lStarString", stardata);
  form.Add("lScoreString", scoredata);
  AddPhone(form);
  // Recording is tested first because calling an empty std::function throws. An empty result means
  // the form goes without a replay field.
  const std::string recording = Recording && !g_recordingRefused ? Recording(score) : "";
  if (!recording.empty()) form.Add("replay", recording);
  auto request = engine::Web::Post(adaptationHost(GameData::ServerHost, kServerPort), form, this);
  engine::Ref<PhoneInterface> self(this);
  engine::Web::Await(*this, "PostLeveStarAndScore", request,
                     [self, done = std::move(done),
                      recorded = !recording.empty()](const engine::WebResult& result) {
                       PhoneInterface* bridge = self.get();
                       bool taken = bridge && bridge->UploadReply(result);
                       // Only a 400 or 413 to an upload that carried a recording counts, so other
                       // failures leave recordings on. The flag is set before done runs, so an
                       // upload started from done already goes without one.
                       if (recorded && (result.status == 400 || result.status == 413))
                         g_recordingRefused = true;
                       if (done) done(taken);
                     });
}

// On a failed request or an unusable body, listeners get an event only while debugging; otherwise
// NetAvailable just drops to 0. A reply whose state is "success" or "error" raises the event in
// both modes.
void PhoneInterface::UpdateReply(const engine::WebResult& result) {
  auto complete = [this](const std::string& state, int type) {
    dispatchEvent(EVENT_UPDATE_COMPLETE, std::make_shared<UpdateEvent>(state, type));
  };
  if (!result.ok()) {
    if (GameData::IsDebug) {
      engine::Log::Write("error :" + result.error);
      complete("error", 1);
    }
    GameData::NetAvailable = 0;
    return;
  }
  std::optional<json> data = ReplyObject(result.body);
  if (!data) {
    if (GameData::IsDebug) complete("error", 1);
    GameData::NetAvailable = 0;
    return;
  }
  if (GameData::IsDebug) engine::Log::Write(result.body);
  GameData::NetAvailable = 1;
  std::optional<std::string> state = TextField(*data, "state");
  SaveKeyValue("CongfigVersion", result.body, *data);
  if (state == "success") {
    // The other settings come only with type 1; a bad or absent type compares unequal and skips
    // them, yet the success event below still goes out.
    if (IntField(*data, "type") == 1) {
      for (const char* key :
           {"iosid", "updateVersion", "Submit_Cha", "InAdShow", "TuiRate", "TuiIcon", "TuiAppId",
            "IAdShow", "IAdUnit", "FlowTuiIcon", "FlowTuiAppleId"})
        SaveKeyValue(key, result.body, *data);
    }
    complete("success", 1);
  } else if (state == "error") {
    // Without a usable error_type the event still goes out, with type 0.
    complete("error", IntField(*data, "error_type").value_or(0));
  }
}

void PhoneInterface::GameDataReply(const engine::WebResult& result) {
  if (!result.ok()) {
    if (GameData::IsDebug) engine::Log::Write("error :" + result.error);
    GameData::NetAvailable = 0;
    return;
  }
  std::optional<json> data = ReplyObject(result.body);
  if (!data) {
    if (GameData::IsDebug) engine::Log::Write("error============================");
    GameData::NetAvailable = 0;
    return;
  }
  GameData::NetAvailable = 1;
  if (GameData::IsDebug) engine::Log::Write(result.body);
  std::optional<std::string> state = TextField(*data, "state");
  SaveKeyValue("iosid", result.body, *data);
  if (state != "success") return;
  // Only a reply that succeeded activates the device: an error reply must not cost it its gift
  // and its restored high score for good.
  SaveKeyValue("activate", result.body, *data);
  KeepDeviceKey(*data);
  if (IntField(*data, "type") == 2) {
    for (const char* key : {"score", "LevelScoreString", "LevelStarString"})
      SaveKeyValue(key, result.body, *data);
  }
}

// True only when the server itself says "success"; an HTTP success with any other state is false.
// Unlike the other two reply handlers, this one leaves NetAvailable alone.
bool PhoneInterface::UploadReply(const engine::WebResult& result) {
  if (!result.ok()) return false;
  std::optional<json> data = ReplyObject(result.body);
  if (!data) return false;
  std::optional<std::string> state = TextField(*data, "state");
  if (GameData::IsDebug) engine::Log::Write(result.body);
  SaveKeyValue("iosid", result.body, *data);
  if (state == "success") KeepDeviceKey(*data);
  return state == "success";
}

// The key names a setting, which is not always the field's name: "updateVersion" reads
// "updateVer", "IAdShow" reads "IAd_Show" and "IAdUnit" reads "IAd_Unit". JsonStr is the raw body,
// searched as text in a few branches, so a match there does not prove a top-level field. An
// unknown key changes nothing.
void PhoneInterface::SaveKeyValue(const std::string& key, const std::string& JsonStr,
                                  const json& data) {
  if (!data.is_object()) return;
  if (key == "CongfigVersion") {
    if (!Contains(JsonStr, "CongfigVersion")) return;
    std::optional<int> v = IntField(data, "CongfigVersion");
    // The version only rises: with 5 stored, 4 and 5 are ignored and 6 is kept.
    if (v && *v >= 1 && *v > GameData::web_config_version) {
      GameData::web_config_version = *v;
      GameData::SaveIntPrefs("web_config_version", *v);
    }
  } else if (key == "iosid") {
    if (!Contains(JsonStr, "iosid")) return;
    SetIfDiffers(GameData::RateAppId, IdField(data, "iosid"), "RateAppId");
  } else if (key == "updateVersion") {
    if (std::optional<int> v = IntField(data, "updateVer")) {
      GameData::updateVersion = *v;
      GameData::SaveIntPrefs("updateVersion", *v);
    }
  } else if (key == "Submit_Cha") {
    std::optional<int> v = IntField(data, "Submit_Cha");
    if (v && *v > 0) {
      GameData::update_time_cha = *v;
      GameData::SaveIntPrefs("updateTimeCha", *v);
    }
  } else if (key == "InAdShow") {
    SetIfDiffers(GameData::InAdShow, IntField(data, "InAdShow"), "InAdShow");
  } else if (key == "TuiRate") {
    SetIfDiffers(GameData::tuijian_Rate, IntField(data, "TuiRate"), "tuijian_Rate");
  } else if (key == "TuiIcon") {
    SetIfDiffers(GameData::tujian_icon, IdField(data, "TuiIcon"), "tujian_icon");
  } else if (key == "TuiAppId") {
    // The recommendation of a new app may come at once.
    if (ReplaceAppId(GameData::tujian_appId, IdField(data, "TuiAppId"), "_tui", "tujian_appId"))
      GameData::SaveIntPrefs("LastPopTuiTimes", 0);
  } else if (key == "IAdShow") {
    SetIfDiffers(GameData::IAd_Show, IntField(data, "IAd_Show"), "IAdShow");
  } else if (key == "IAdUnit") {
    auto it = data.find("IAd_Unit");
    // An explicit null leaves the current unit without a log line; IdField would report it as not
    // a text.
    if (it != data.end() && it->is_null()) return;
    std::optional<std::string> v = IdField(data, "IAd_Unit");
    if (v && !v->empty()) SetIfDiffers(GameData::IAd_Unit, v, "IAdUnit");
  } else if (key == "FlowTuiIcon") {
    SetIfDiffers(GameData::flowtujian_icon, IdField(data, "FlowTuiIcon"), "flowtujian_icon");
  } else if (key == "FlowTuiAppleId") {
    ReplaceAppId(GameData::flowtui_appleId, IdField(data, "FlowTuiAppleId"), "_flowtui",
                 "flowtui_appleId");
  } else if (key == "activate") {
    // The gift is added only while the device is not yet activated. activate_bool goes to 1 below
    // even when the reply has no Gems, so later replies add nothing.
    if (GameData::activate_bool == 0 && Contains(JsonStr, "Gems")) {
      if (std::optional<int64_t> gems = WideField(data, "Gems")) {
        // Whatever the server says, the count stays between 0 and the int range.
        int64_t total = int64_t(GameConfig::GEMNUM) + std::clamp<int64_t>(*gems, INT_MIN, INT_MAX);
        // Both steps clamp: the gift first, so the 64-bit sum cannot overflow, then the total. 50
        // gems with a gift of -80 give -30, stored as 0; a sum above INT_MAX stops there.
        GameConfig::GEMNUM = int(std::clamp<int64_t>(total, 0, INT_MAX));
        GameData::SaveGemNum(false);
      }
    }
    GameData::activate_bool = 1;
    GameData::SaveIntPrefs("activate", 1);
  } else if (key == "score") {
    std::optional<std::string> text = TextField(data, "score");
    if (!text) return;
    int score = DecimalText::Parse(*text).value_or(0);
    const int i = GameData::levelMode_Index;
    if (score < 1 || i < 0 || size_t(i) >= GameData::HIGHSCORE.size() ||
        size_t(i) >= GameData::SubmitHighScore.size())
      return;
    // Each list only rises: a restored 400 lifts a submitted 300 but leaves a local high score of
    // 900.
    if (GameData::SubmitHighScore[i] < score) GameData::SubmitHighScore[i] = score;
    if (GameData::getHighScore(i) < score) GameData::HIGHSCORE[i] = score;
    GameData::saveHighSore(i, false);
  } else if (key == "LevelScoreString" || key == "LevelStarString") {
    std::optional<std::string> text = TextField(data, key);
    if (!text) return;
    // The text is loaded only when it unlocks more than the current unlock_level; an equal level
    // keeps the local data.
    if (GameData::GetUnlockLevel(*text) > LevelConfig::unlock_level)
      GameData::LoadGameData(GameData::levelMode_Index,
                             key == "LevelScoreString" ? "score" : "star", *text);
  }
}

// Hands out a new high score once: with 900 reached and 700 submitted it records 900, marks the
// entry for the server and returns 900, and a second call returns 0. So 0 means nothing new to
// submit, which includes an index outside the lists.
int PhoneInterface::TakeNewHighScore(int index) {
  int high = GameData::getHighScore(index);
  if (high == 0) return 0;
  if (index < 0 || static_cast<size_t>(index) >= GameData::SubmitHighScore.size() ||
      static_cast<size_t>(index) >= GameData::CanSubmitToServer.size())
    return 0;
  if (GameData::SubmitHighScore[index] >= high) return 0;
  GameData::SubmitHighScore[index] = high;
  GameData::CanSubmitToServer[index] = true;
  return high;
}
