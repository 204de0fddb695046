#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One whole request as the HTTP engine read it: line, headers and body within the engine's
// limits, the body de-chunked.
struct HttpRequest {
  std::string method;   // "GET", "HEAD", "POST", ...
  std::string path;     // the target up to "?", not decoded
  std::string query;    // after "?", not decoded; empty when there is none
  HttpHeaders headers;  // in their order, names as sent
  std::string body;
  std::string client;  // the peer's address ("127.0.0.1", "::1")

  // The value of the first header of that name (names compare case-insensitively), or none.
  const std::string* Header(std::string_view name) const;
};

// The answer to one request. The engine adds Content-Length, Date and Connection itself; for a
// HEAD it sends the headers of the GET without the body.
struct HttpReply {
  int status = 200;
  HttpHeaders headers;
  std::string body;
  std::string note;  // what was done, for the request's log line; never an id, name or account

  // Replaces the header of that name, or adds it.
  void Set(std::string_view name, std::string value);
  // A reply with a body and its Content-Type.
  static HttpReply With(int status, std::string content_type, std::string body,
                        std::string note = "");
};

// Answers one request. Handlers run on the engine's few I/O threads, several at once: they must
// be thread-safe and not wait long (no sleeping, no slow network calls).
using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

// Changes every reply of a port before it leaves, errors of the engine included (CORS headers).
using HttpFilter = std::function<void(const HttpRequest&, HttpReply&)>;

// The reply for a status the engine or the routes give by themselves (400, 404, 405, 413, ...):
// a JSON object on the game port, a line of text elsewhere.
using HttpErrorBody = std::function<HttpReply(int status, const std::string& reason)>;

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace server
