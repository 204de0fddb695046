// libFuzzer target: one server reply through the handling of the configuration, game data or
// upload routine, on a bridge in a scene with saved data in memory. It stops on a crash, a
// sanitizer report, or a broken rule: the gem count leaves its range, an id or icon name that is
// too long or holds a control character is kept, a device is activated by a reply that was not a
// success, NetAvailable is neither 0 nor 1, or an upload counts as taken without "success".
//
// The first byte picks the routine (bits 0-1), IsDebug (bit 2), an activated device (bit 3), a
// failed request (bit 4) and a large starting gem count (bit 5); the rest is the reply's body.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefStore.h"
#include "events/UpdateEvent.h"
#include "platform/PhoneInterface.h"

namespace {

bool UsableId(const std::string& s) {
  if (s.size() > 128) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool Successful(const std::string& body) {
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  return j.is_object() && j.contains("state") && j["state"] == "success";
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static engine::Scene* scene = new engine::Scene();
  static PhoneInterface* bridge = scene->Create("bridge")->AddComponent<PhoneInterface>();
  static int events = 0;
  static bool listening = false;
  if (!listening) {
    listening = true;
    engine::Log::SetEcho(false);
    bridge->addEventListener(PhoneInterface::EVENT_UPDATE_COMPLETE,
                             DataEventHandlerFunction::Free("fuzz", [](CEvent& e) {
                               Check(e.dataAs<UpdateEvent>() != nullptr);
                               ++events;
                             }));
  }
  engine::Log::Reset();
  // A fresh store now and then: opening one costs more than a whole reply.
  static int runs = 0;
  if (++runs % 4096 == 0) engine::PrefStore::Reset();
  GameConfig::Reset();
  GameData::Reset();
  GameData::InitAry();
  GameData::GameInterface = bridge;

  const uint8_t flags = data[0];
  GameData::IsDebug = flags & 4;
  GameData::activate_bool = (flags & 8) ? 1 : 0;
  GameConfig::GEMNUM = (flags & 32) ? INT_MAX - 3 : 5;
  engine::WebResult result;
  result.finished = true;
  result.status = (flags & 16) ? 500 : 200;
  result.error = (flags & 16) ? "HTTP 500" : "";
  result.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool activatedBefore = GameData::activate_bool == 1;

  events = 0;
  switch (flags & 3) {
    case 0:
      bridge->UpdateReply(result);
      break;
    case 1:
      bridge->GameDataReply(result);
      Check(activatedBefore || GameData::activate_bool == 0 ||
            (result.error.empty() && Successful(result.body)));
      break;
    default:
      Check(!bridge->UploadReply(result) || (result.error.empty() && Successful(result.body)));
      break;
  }
  Check(events <= 1);
  Check(GameConfig::GEMNUM >= 0);
  Check(GameData::NetAvailable == 0 || GameData::NetAvailable == 1);
  for (const std::string* id :
       {&GameData::RateAppId, &GameData::tujian_icon, &GameData::tujian_appId,
        &GameData::flowtujian_icon, &GameData::flowtui_appleId, &GameData::IAd_Unit})
    Check(UsableId(*id));
  for (int i = 0; i < GameData::LeaderNum; ++i) Check(GameData::HIGHSCORE[i] >= 0);
  return 0;
}
