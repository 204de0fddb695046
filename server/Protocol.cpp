/*
 * Turns one request body of the game's protocol into a Reply. HandleGameRequest parses and checks
 * the form, then branches on the request's kind: configuration replies come from a cache, while
 * game data and uploads go to the store with a KeyOffer prepared beforehand. The store's key
 * outcome then selects a refusal or a success reply, to which GiveKey adds a newly issued key. A
 * StoreError from either path is caught at the top and becomes a 503.
 */
#include "server/Protocol.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "server/DeviceKey.h"

namespace server {

namespace {

using nlohmann::json;

// Indent -1 writes compact JSON. The replace handler puts U+FFFD for invalid UTF-8, where the
// default handler would throw on such text.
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
  // The configuration the texts were made from, kept so that ConfigReply can notice a change.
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

Reply ConfigReply(const GameRequest& request, const OnlineConfig& config) {
  // One cache per thread needs no lock. The whole configuration is compared and not just its
  // version, so a value changed under the same version still rebuilds the texts.
  thread_local std::optional<ConfigReplies> cached;
  if (!cached || !(cached->config == config)) cached = MakeConfigReplies(config);
  // Any other version, older or newer, gets the full configuration.
  if (request.ver == config.version) return {200, cached->current, "branddata current"};
  return {200, cached->full, "branddata sent"};
}

// The key a request proves and, in case the device has none yet, a fresh one.
struct KeyOffer {
  std::string fresh;
  Credentials credentials;
};

// A fresh key is made for each request, needed or not, because the store decides inside its
// transaction and must have the hash at hand. The store is given hashes only; the key itself stays
// in the offer until GiveKey sends it.
KeyOffer OfferKey(const GameRequest& request, const GameContext& context) {
  KeyOffer offer;
  offer.fresh = NewDeviceKey();
  offer.credentials.fresh_hash = KeyHash(offer.fresh);
  // A key of the wrong form is left out, so to the store it is the same as no key.
  if (IsDeviceKey(request.device_key)) offer.credentials.sent_hash = KeyHash(request.device_key);
  if (context.new_devices) {
    RateLimit* limit = context.new_devices;
    std::string client = context.client;
    // No token is taken here, only when the callback is called. It holds its own copy of the
    // address but only a pointer to the limiter, which must outlive the credentials.
    offer.credentials.allow_new = [limit, client] { return limit->Take(client); };
  }
  return offer;
}

// The refusal of a key outcome that stops the request, or none.
std::optional<Reply> KeyRefusal(KeyOutcome outcome) {
  if (outcome == KeyOutcome::kRefused) return ErrorReply(403, kRefusedKey, "device key refused");
  if (outcome == KeyOutcome::kTooMany) return ErrorReply(429, kTooManyNew, "too many new devices");
  return std::nullopt;
}

void GiveKey(KeyOutcome outcome, const KeyOffer& offer, json& reply, std::string& note) {
  if (outcome != KeyOutcome::kIssued) return;
  reply["DeviceKey"] = offer.fresh;
  note += " key issued";
}

Reply GameDataReply(const GameRequest& request, const OnlineConfig& config, Store& store,
                    const GameContext& context) {
  auto start = std::chrono::steady_clock::now();
  KeyOffer offer = OfferKey(request, context);
  Activation activation = store.Activate(request.phone_id, request.device, offer.credentials,
                                         config.activation_gems > 0, context.now);
  if (std::optional<Reply> refusal = KeyRefusal(activation.key)) return *refusal;
  json reply = {{"state", "success"}, {"iosid", config.iosid}};
  std::string note = "updatedata activate";
  if (activation.gift_granted) {
    reply["Gems"] = config.activation_gems;
    note += " gift";
  }
  // Any one of the three is enough for a restore. A device with score 0 and two empty strings gets
  // type 0 and no data fields; the score travels as a string, 1200 as "1200".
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
  GiveKey(activation.key, offer, reply, note);
  return {200, Dump(reply), note + DbTime(start)};
}

Reply UploadReply(const GameRequest& request, const OnlineConfig& config, Store& store,
                  const GameContext& context) {
  auto start = std::chrono::steady_clock::now();
  KeyOffer offer = OfferKey(request, context);
  KeyOutcome outcome = store.SaveUpload(request.phone_id, request.device, offer.credentials,
                                        request.upload, context.now);
  if (std::optional<Reply> refusal = KeyRefusal(outcome)) return *refusal;
  json reply = {{"state", "success"}, {"iosid", config.iosid}};
  std::string note = "updatedata upload";
  // Notes only that a recording came; whether it is queued is the store's decision.
  if (!request.upload.replay.empty()) note += " recording";
  GiveKey(outcome, offer, reply, note);
  return {200, Dump(reply), note + DbTime(start)};
}

}  // namespace

// The header counts only when the connection comes from the proxy, since any other peer could
// write what it likes there and so choose whom it is counted as. Addresses are compared as text,
// so the proxy must be spelled as the peer is. An empty header or one over 64 characters falls
// back to the peer.
std::string ClientAddress(const std::string& peer, const std::string* real_ip,
                          const std::string& proxy) {
  if (proxy.empty() || peer != proxy || !real_ip || real_ip->empty() || real_ip->size() > 64) {
    return peer;
  }
  return *real_ip;
}

Reply ErrorReply(int status, ErrorType type, const std::string& reason) {
  json reply = {{"state", "error"}, {"error_type", static_cast<int>(type)}, {"error", reason}};
  return {status, Dump(reply), "error " + reason};
}

Reply HandleGameRequest(const std::string& body, const OnlineConfig& config, Store& store,
                        const GameContext& context) {
  FormLimits limits;
  // The larger value limit applies to the replay field alone.
  limits.max_body = kMaxUploadBody;
  limits.long_name = "replay";
  limits.max_long_value = kMaxReplayField;
  FormResult form = ParseForm(body, limits);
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
        return GameDataReply(request, config, store, context);
      case GameRequest::Kind::kUpload:
        return UploadReply(request, config, store, context);
    }
  } catch (const StoreError& error) {
    // The client gets the general text; the store's message goes only into the note for the log.
    Reply reply = ErrorReply(503, kStorage, "storage unavailable");
    reply.note += ": " + std::string(error.what());
    return reply;
  }
  // Each case above returns, so this is reached only by a kind outside the three.
  return ErrorReply(400, kBadRequest, "unknown request");
}

}  // namespace server
