/*
 * Answers one POST of the game: the body goes through ParseForm and ReadGameRequest, the app id is
 * compared, and the request kind then picks the configuration reply, the stored game data or an
 * upload. Each stage may end the work with ErrorReply. Configuration replies come from a cache
 * held per thread, while the other two kinds call the store. A Reply carries the JSON for the game
 * and, separately, a note for the log.
 */
#include "server/Protocol.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace server {

namespace {

using nlohmann::json;

// Writes compact JSON. Bytes that are not valid UTF-8 become the replacement character; the
// default handler would throw an exception that HandleGameRequest does not catch.
std::string Dump(const json& reply) {
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The time the store took, for the log line.
std::string DbTime(std::chrono::steady_clock::time_point start) {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
  return " db " + std::to_string(micros) + "us";
}

// The two configuration replies of one configuration, made once: they are the same for every
// device, and this is the request every start of the game makes.
struct ConfigReplies {
  // A copy of the configuration the texts were made from, compared to notice a change.
  OnlineConfig config;
  std::string full;     // type 1
  std::string current;  // type 0
};

ConfigReplies MakeConfigReplies(const OnlineConfig& config) {
  json current = {{"state", "success"}, {"type", 0}, {"CongfigVersion", config.version}};
  json full = {{"state", "success"},
               {"type", 1},
               {"CongfigVersion", config.version},
               {"iosid", config.iosid},
               {"updateVer", config.version},
               {"Submit_Cha", config.submit_cha},
               {"InAdShow", config.in_ad_show},
               {"TuiRate", config.tui_rate},
               {"TuiIcon", config.tui_icon},
               {"TuiAppId", config.tui_app_id},
               {"IAd_Show", config.iad_show},
               {"IAd_Unit", config.iad_unit},
               {"FlowTuiIcon", config.flow_tui_icon},
               {"FlowTuiAppleId", config.flow_tui_apple_id}};
  return {config, Dump(full), Dump(current)};
}

// Each thread keeps its own cache, so no lock is needed. The whole configuration is compared
// rather than its version, so an edit that leaves the version alone still rebuilds both texts.
Reply ConfigReply(const GameRequest& request, const OnlineConfig& config) {
  thread_local std::optional<ConfigReplies> cached;
  if (!cached || !(cached->config == config)) cached = MakeConfigReplies(config);
  if (request.ver == config.version) return {200, cached->current, "branddata current"};
  return {200, cached->full, "branddata sent"};
}

Reply GameDataReply(const GameRequest& request, const OnlineConfig& config, Store& store,
                    int64_t now) {
  auto start = std::chrono::steady_clock::now();
  // The gift is requested only when there are gems to give, so with activation_gems at 0 the store
  // is not asked to grant one.
  Activation activation =
      store.Activate(request.phone_id, request.device, config.activation_gems > 0, now);
  json reply = {{"state", "success"}, {"iosid", config.iosid}};
  std::string note = "updatedata activate";
  if (activation.gift_granted) {
    reply["Gems"] = config.activation_gems;
    note += " gift";
  }
  // Any one of the three is enough: a device with score 0 but a stored level string still gets
  // type 2, with "score" sent as "0".
  bool has_data = activation.best_score > 0 || !activation.level_scores.empty() ||
                  !activation.level_stars.empty();
  if (has_data) {
    reply["type"] = 2;
    // The score is sent as a JSON string, not a number.
    reply["score"] = std::to_string(activation.best_score);
    reply["LevelScoreString"] = activation.level_scores;
    reply["LevelStarString"] = activation.level_stars;
    note += " restore";
  } else {
    reply["type"] = 0;
  }
  return {200, Dump(reply), note + DbTime(start)};
}

}  // namespace

Reply ErrorReply(int status, ErrorType type, const std::string& reason) {
  json reply = {{"state", "error"}, {"error_type", static_cast<int>(type)}, {"error", reason}};
  return {status, Dump(reply), "error " + reason};
}

// The checks run from cheap to costly, and the store is reached only by a well-formed request for
// the right app. A wrong app id is answered with HTTP 200, so the game has to look at "error_type"
// to see the refusal.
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
      case GameRequest::Kind::kUpload: {
        auto start = std::chrono::steady_clock::now();
        store.SaveUpload(request.phone_id, request.device, request.upload, now);
        return {200, Dump({{"state", "success"}, {"iosid", config.iosid}}),
                "updatedata upload" + DbTime(start)};
      }
    }
  } catch (const StoreError& error) {
    // The game gets a fixed text, while the database's own message goes only into the note for the
    // log.
    Reply reply = ErrorReply(503, kStorage, "storage unavailable");
    reply.note += ": " + std::string(error.what());
    return reply;
  }
  // Reached only if kind holds none of the three values; it keeps every path returning a reply.
  return ErrorReply(400, kBadRequest, "unknown request");
}

}  // namespace server
