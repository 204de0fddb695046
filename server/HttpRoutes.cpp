/*
 * Picks the handler for a request from a list of routes and shapes the reply on its way out.
 * Answer() goes through Dispatch() and Error() through ErrorReply(), and both end in Filtered(),
 * so filters see errors as well as handlers' replies. The lists carry no lock, so routes, body
 * rules, filters and the error body must be in place before several threads ask for answers.
 */
#include "server/HttpRoutes.h"

#include <algorithm>

namespace server {

// Folds only ASCII A-Z, whatever the locale; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

const std::string* HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoringCase(key, name)) return &value;
  }
  return nullptr;
}

// Changes the first header that matches and leaves any later one of the same name alone.
void HttpReply::Set(std::string_view name, std::string value) {
  for (auto& [key, old] : headers) {
    if (EqualsIgnoringCase(key, name)) {
      old = std::move(value);
      return;
    }
  }
  headers.emplace_back(std::string(name), std::move(value));
}

HttpReply HttpReply::With(int status, std::string content_type, std::string body,
                          std::string note) {
  HttpReply reply;
  reply.status = status;
  reply.headers.emplace_back("Content-Type", std::move(content_type));
  reply.body = std::move(body);
  reply.note = std::move(note);
  return reply;
}

void HttpRoutes::Add(std::string method, std::string path, HttpHandler handler) {
  routes_.push_back({std::move(method), std::move(path), false, std::move(handler)});
}

void HttpRoutes::AddPrefix(std::string method, std::string prefix, HttpHandler handler) {
  routes_.push_back({std::move(method), std::move(prefix), true, std::move(handler)});
}

void HttpRoutes::AllowBody(std::string method, std::string path, size_t max_body) {
  bodies_.push_back({std::move(method), std::move(path), max_body});
}

// Compares the path cut at "?": "/a?b=1" is looked up as "/a". The first matching rule wins, and
// HEAD does not take the rule of GET.
size_t HttpRoutes::BodyLimit(std::string_view method, std::string_view target,
                             size_t otherwise) const {
  std::string_view path = target.substr(0, target.find('?'));
  for (const BodyRule& rule : bodies_) {
    if (rule.method == method && rule.path == path) return rule.max_body;
  }
  return otherwise;
}

void HttpRoutes::AddFilter(HttpFilter filter) { filters_.push_back(std::move(filter)); }

void HttpRoutes::SetErrorBody(HttpErrorBody error_body) { error_body_ = std::move(error_body); }

HttpReply HttpRoutes::Answer(const HttpRequest& request) const {
  return Filtered(request, Dispatch(request));
}

HttpReply HttpRoutes::Error(const HttpRequest& request, int status,
                            const std::string& reason) const {
  return Filtered(request, ErrorReply(status, reason));
}

HttpReply HttpRoutes::ErrorReply(int status, const std::string& reason) const {
  HttpReply reply = error_body_ ? error_body_(status, reason)
                                : HttpReply::With(status, "text/plain", reason + "\n");
  // The status asked for wins over whatever the error body set.
  reply.status = status;
  if (reply.note.empty()) reply.note = reason;
  return reply;
}

// Keeps the best routes seen so far in a single pass. For "/images/a.png", prefix "/" is taken
// with best = 1, then "/images/" (8) clears it; a later "/" is too short to count. Routes of equal
// rank stay together, as they may differ in method.
HttpReply HttpRoutes::Dispatch(const HttpRequest& request) const {
  // The routes of the path: the exact ones if any, else those of the longest matching prefix.
  std::vector<const Route*> matching;
  size_t best = 0;
  bool exact = false;
  for (const Route& route : routes_) {
    bool matches =
        route.prefix ? request.path.rfind(route.path, 0) == 0 : route.path == request.path;
    if (!matches) continue;
    if (!route.prefix) {
      if (!exact) matching.clear();
      exact = true;
      matching.push_back(&route);
    } else if (!exact && route.path.size() >= best) {
      if (route.path.size() > best) matching.clear();
      best = route.path.size();
      matching.push_back(&route);
    }
  }
  if (matching.empty()) return ErrorReply(404, "not found");
  // Only the lookup treats HEAD as GET; the handler still sees the method as sent.
  std::string method = request.method == "HEAD" ? "GET" : request.method;
  std::vector<std::string> allowed;
  for (const Route* route : matching) {
    if (route->method == method) return route->handler(request);
    allowed.push_back(route->method);
    if (route->method == "GET") allowed.push_back("HEAD");
  }
  // unique() drops only neighbours, hence the sort: a GET and a POST route give "GET, HEAD, POST".
  std::sort(allowed.begin(), allowed.end());
  allowed.erase(std::unique(allowed.begin(), allowed.end()), allowed.end());
  std::string allow;
  for (const std::string& name : allowed) allow += (allow.empty() ? "" : ", ") + name;
  HttpReply reply = ErrorReply(405, "method not allowed");
  reply.Set("Allow", allow);
  return reply;
}

HttpReply HttpRoutes::Filtered(const HttpRequest& request, HttpReply reply) const {
  for (const HttpFilter& filter : filters_) filter(request, reply);
  return reply;
}

}  // namespace server
