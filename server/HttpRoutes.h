#pragma once

#include <string>
#include <vector>

#include "server/Http.h"

namespace server {

// The requests one port answers: a handler per method and path, exact or by prefix. A path that
// is known with another method answers 405 with Allow; an unknown path 404; HEAD is answered by
// the GET handler (the engine drops the body).
class HttpRoutes {
 public:
  // Serves method on exactly path ("/leaderboard").
  void Add(std::string method, std::string path, HttpHandler handler);
  // Serves method on every path that starts with prefix ("/images/"); the longest prefix wins,
  // an exact path wins over every prefix.
  void AddPrefix(std::string method, std::string prefix, HttpHandler handler);
  // Runs on every reply of the port, in the order added.
  void AddFilter(HttpFilter filter);
  // Lets the bodies of method on path (exact) grow to max_body instead of the engine's limit.
  void AllowBody(std::string method, std::string path, size_t max_body);
  // The body limit of a request to target (the path, with its query or not).
  size_t BodyLimit(std::string_view method, std::string_view target, size_t otherwise) const;
  // How the port's own errors look; a line of text until set.
  void SetErrorBody(HttpErrorBody error_body);

  // The reply to a whole request, filters applied.
  HttpReply Answer(const HttpRequest& request) const;
  // The reply for an error status of the engine (a malformed or too large request), filters
  // applied; request holds what was read of it, perhaps nothing.
  HttpReply Error(const HttpRequest& request, int status, const std::string& reason) const;

 private:
  struct Route {
    std::string method;
    std::string path;
    bool prefix = false;
    HttpHandler handler;
  };
  HttpReply Dispatch(const HttpRequest& request) const;
  HttpReply ErrorReply(int status, const std::string& reason) const;
  HttpReply Filtered(const HttpRequest& request, HttpReply reply) const;

  std::vector<Route> routes_;
  std::vector<HttpFilter> filters_;
  struct BodyRule {
    std::string method;
    std::string path;
    size_t max_body;
  };
  std::vector<BodyRule> bodies_;
  HttpErrorBody error_body_;
};

}  // namespace server
