#include "server/Protocol.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

using nlohmann::json;

std::string Dump(const json& reply) {
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

Reply ConfigReply(const GameRequest& request, const OnlineConfig& config) {
  json reply = {{"state", "success"}, {"CongfigVersion", config.version}};
  if (request.ver == config.version) {
    reply["type"] = 0;
    return {200, Dump(reply), "branddata current"};
  }
  reply["type"] = 1;
  reply["iosid"] = config.iosid;
  reply["updateVer"] = config.version;
  reply["Submit_Cha"] = config.submit_cha;
  reply["InAdShow"] = config.in_ad_show;
  reply["TuiRate"] = config.tui_rate;
  reply["TuiIcon"] = config.tui_icon;
  reply["TuiAppId"] = config.tui_app_id;
  reply["IAd_Show"] = config.iad_show;
  reply["IAd_Unit"] = config.iad_unit;
  reply["FlowTuiIcon"] = config.flow_tui_icon;
  reply["FlowTuiAppleId"] = config.flow_tui_apple_id;
  return {200, Dump(reply), "branddata sent"};
}

Reply GameDataReply(const GameRequest& request, const OnlineConfig& config, Store& store,
                    int64_t now) {
  Activation activation =
      store.Activate(request.phone_id, request.device, config.activation_gems > 0, now);
  json reply = {{"state", "success"}, {"iosid", config.iosid}};
  std::string note = "updatedata activate";
  if (activation.gift_granted) {
    reply["Gems"] = config.activation_gems;
    note += " gift";
  }
  bool has_data = activation.best_score > 0 || !activation.level_scores.empty() ||
                  !activation.level_stars.empty();
  if (has_data) {
    reply["type"] = 2;
    reply["score"] = std::to_string(activation.best_score);
    reply["LevelScoreString"] = activation.level_scores;
    reply["LevelStarString"] = activation.level_stars;
    note += " restore";
  } else {
    reply["type"] = 0;
  }
  return {200, Dump(reply), note};
}

}  // namespace

Reply ErrorReply(int status, ErrorType type, const std::string& reason) {
  json reply = {{"state", "error"}, {"error_type", static_cast<int>(type)}, {"error", reason}};
  return {status, Dump(reply), "error " + reason};
}

Reply HandleGameRequest(const std::string& body, const OnlineConfig& config, Store& store,
                        int64_t now) {
  FormResult form = ParseForm(body);
  if (!form.form) return ErrorReply(400, kBadRequest, form.error);
  RequestResult read = ReadGameRequest(*form.form);
  if (!read.request) return ErrorReply(400, kBadRequest, read.error);
  const GameRequest& request = *read.request;
  if (request.app_id != config.app_id) return ErrorReply(200, kWrongApp, "unknown appId");
  try {
    switch (request.kind) {
      case GameRequest::Kind::kConfig:
        return ConfigReply(request, config);
      case GameRequest::Kind::kGameData:
        return GameDataReply(request, config, store, now);
      case GameRequest::Kind::kUpload:
        store.SaveUpload(request.phone_id, request.device, request.upload, now);
        return {200, Dump({{"state", "success"}, {"iosid", config.iosid}}), "updatedata upload"};
    }
  } catch (const StoreError& error) {
    Reply reply = ErrorReply(503, kStorage, "storage unavailable");
    reply.note += ": " + std::string(error.what());
    return reply;
  }
  return ErrorReply(400, kBadRequest, "unknown request");
}

}  // namespace server
