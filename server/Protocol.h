#pragma once

#include <cstdint>
#include <string>

#include "server/Config.h"
#include "server/RateLimit.h"
#include "server/Store.h"

namespace server {

// The error kinds a reply's "error_type" names.
enum ErrorType : int {
  kBadRequest = 1,  // a field is missing, malformed, too long or of the wrong kind
  kWrongApp = 2,    // "appId" is not the app this server serves
  kStorage = 3,     // the database failed; the game may send again later
  kRefusedKey = 4,  // the device has a key and the request did not carry it
  kTooManyNew = 5,  // this address made too many new devices lately
};

// A whole game request body: the form's fields, one of them a recording.
inline constexpr size_t kMaxUploadBody = 400 * 1024;

// What a request carries besides its body.
struct GameContext {
  int64_t now = 0;                   // Unix seconds
  std::string client;                // the client's address
  RateLimit* new_devices = nullptr;  // new devices per client address; none: no limit
};

// One answered game request: the HTTP status, the JSON body and a short note for the log line.
struct Reply {
  int status = 200;
  std::string body;
  std::string note;  // request kind and outcome; never an id, name or account
};

// Answers one POST body of the game's protocol against the configuration and the store.
Reply HandleGameRequest(const std::string& body, const OnlineConfig& config, Store& store,
                        const GameContext& context);
inline Reply HandleGameRequest(const std::string& body, const OnlineConfig& config, Store& store,
                               int64_t now) {
  return HandleGameRequest(body, config, store, GameContext{now, "", nullptr});
}

// The client a request counts against: the peer, or, when the peer is the configured balancer
// (proxy), the address its X-Real-IP header names.
std::string ClientAddress(const std::string& peer, const std::string* real_ip,
                          const std::string& proxy);

// The reply of a refused request.
Reply ErrorReply(int status, ErrorType type, const std::string& reason);

}  // namespace server
