/*
 * Checks how a route table chooses a handler, what it answers when no route fits, and how filters
 * and a custom error body shape the replies. Requests are built in memory and handed straight to
 * the table, so no socket is involved. The stub handlers reply with a fixed word, which lets a
 * test tell from the body which route won.
 */
#include <gtest/gtest.h>

#include "server/HttpRoutes.h"

namespace server {
namespace {

HttpHandler Named(const char* name) {
  // The lambda keeps the pointer, not the text, so name must outlive the routes. The string
  // literals used here do.
  return [name](const HttpRequest&) { return HttpReply::With(200, "text/plain", name); };
}

HttpRequest Request(const char* method, const char* path) {
  HttpRequest request;
  request.method = method;
  request.path = path;
  return request;
}

TEST(HttpRoutes, PicksTheHandlerOrAnswers404Or405WithAllow) {
  HttpRoutes routes;
  routes.Add("POST", "/", Named("form"));
  routes.Add("GET", "/leaderboard", Named("board"));
  routes.AddPrefix("GET", "/images/", Named("images"));
  // This prefix lies inside the one before it, and the exact route added last lies there too:
  // /images/icon/a.png must reach the longer prefix and /images/special the exact route.
  routes.AddPrefix("GET", "/images/icon/", Named("icons"));
  routes.Add("GET", "/images/special", Named("special"));
  const struct {
    const char* method;
    const char* path;
    int status;
    // A null body is not compared, while a null allow demands that the header is absent.
    const char* body;
    const char* allow;
  } kCases[] = {
      {"POST", "/", 200, "form", nullptr},
      {"GET", "/", 405, nullptr, "POST"},
      {"PUT", "/leaderboard", 405, nullptr, "GET, HEAD"},
      {"HEAD", "/leaderboard", 200, "board", nullptr},
      {"GET", "/images/a.png", 200, "images", nullptr},
      {"GET", "/images/icon/a.png", 200, "icons", nullptr},
      {"GET", "/images/special", 200, "special", nullptr},
      {"DELETE", "/images/icon/a.png", 405, nullptr, "GET, HEAD"},
      {"GET", "/imagesx", 404, nullptr, nullptr},
      {"GET", "/leaderboard/", 404, nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    HttpReply reply = routes.Answer(Request(c.method, c.path));
    EXPECT_EQ(reply.status, c.status);
    if (c.body) {
      EXPECT_EQ(reply.body, c.body);
    }
    const std::string* allow = nullptr;
    for (const auto& [name, value] : reply.headers) {
      if (name == "Allow") allow = &value;
    }
    if (c.allow) {
      ASSERT_TRUE(allow);
      EXPECT_EQ(*allow, c.allow);
    } else {
      EXPECT_FALSE(allow);
    }
  }
}

TEST(HttpRoutes, FiltersAndTheErrorBodyReachEveryReplyOnce) {
  HttpRoutes routes;
  routes.Add("GET", "/a", Named("a"));
  routes.SetErrorBody([](int status, const std::string& reason) {
    return HttpReply::With(status, "application/json", "{\"error\":\"" + reason + "\"}");
  });
  // Appending instead of assigning makes a second run visible: the body would end in two marks.
  routes.AddFilter([](const HttpRequest&, HttpReply& reply) { reply.body += "!"; });
  EXPECT_EQ(routes.Answer(Request("GET", "/a")).body, "a!");
  HttpReply missing = routes.Answer(Request("GET", "/b"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "{\"error\":\"not found\"}!");
  HttpReply engine = routes.Error(Request("", ""), 413, "body too large");
  EXPECT_EQ(engine.status, 413);
  EXPECT_EQ(engine.body, "{\"error\":\"body too large\"}!");
}

TEST(HttpRoutes, HeadersAreFoundWhateverTheirCase) {
  HttpRequest request;
  // Both entries match the name asked for, and the first one has to win.
  request.headers = {{"content-TYPE", "text/plain"}, {"Content-Type", "second"}};
  ASSERT_TRUE(request.Header("Content-Type"));
  EXPECT_EQ(*request.Header("Content-Type"), "text/plain");
  EXPECT_FALSE(request.Header("Content-Length"));
  HttpReply reply;
  reply.Set("X-A", "1");
  reply.Set("x-a", "2");
  ASSERT_EQ(reply.headers.size(), 1u);
  EXPECT_EQ(reply.headers[0].second, "2");
}

}  // namespace
}  // namespace server
