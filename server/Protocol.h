#pragma once

#include <cstdint>
#include <string>

#include "server/Config.h"
#include "server/Store.h"

namespace server {

// The error kinds a reply's "error_type" names.
enum ErrorType : int {
  kBadRequest = 1,  // a field is missing, malformed, too long or of the wrong kind
  kWrongApp = 2,    // "appId" is not the app this server serves
  kStorage = 3,     // the database failed; the game may send again later
};

// One answered game request: the HTTP status, the JSON body and a short note for the log line.
struct Reply {
  int status = 200;
  std::string body;
  std::string note;  // request kind and outcome; never an id, name or account
};

// Answers one POST body of the game's protocol against the configuration and the store.
Reply HandleGameRequest(const std::string& body, const OnlineConfig& config, Store& store,
                        int64_t now);

// The reply of a refused request.
Reply ErrorReply(int status, ErrorType type, const std::string& reason);

}  // namespace server
