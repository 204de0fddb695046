/*
 * Checks how the web build is served under /play/ and which foreign origins the server answers
 * with CORS headers. The WebFilesTest fixture writes a small build folder, AddWebFiles adds it to
 * an HttpRoutes, and the tests pass requests straight to Answer without a socket. AddWebFiles can
 * refuse a folder, so its result is asserted before any request is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/TempFolder.h"
#include "server/WebFiles.h"

namespace server {
namespace {

HttpRequest Request(const char* method, const char* path, HttpHeaders headers = {}) {
  HttpRequest request;
  request.method = method;
  request.path = path;
  request.headers = std::move(headers);
  return request;
}

// Gives the first value under that name, in any letter case. An absent header gives an empty
// string, which is how the tests check that one was not sent.
std::string HeaderOf(const HttpReply& reply, const std::string& name) {
  for (const auto& [n, v] : reply.headers)
    if (EqualsIgnoringCase(n, name)) return v;
  return "";
}

// A build folder as scripts/build-web.sh leaves it, with what must never be served beside it.
class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.path() + "/web";
    // Creates the web folder as well, on the way to its subfolder; Write needs both, because
    // opening a file for writing creates no folders.
    std::filesystem::create_directories(dir_ + "/cmake");
    Write("index.html", "<!doctype html>");
    Write("pairlink.wasm", "\0asm");
    Write("pairlink.js", "var Module;");
    // Deliberately not real gzip data: getting these two letters back shows that the stored copy
    // was sent as it is.
    Write("pairlink.js.gz", "GZ");
    Write(".hidden", "secret");
    Write("cmake/CMakeCache.txt", "inside");
    // Lies one level above the served folder, where a path with two dots would lead.
    std::ofstream(folder_.path() + "/outside.txt") << "outside";
  }
  void Write(const std::string& name, const std::string& body) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << body;
  }
  TempFolder folder_{"pairlink-webfiles"};
  std::string dir_;
};

TEST_F(WebFilesTest, ServesTheBuildsOwnFilesAndNothingElse) {
  HttpRoutes routes;
  std::string error;
  ASSERT_TRUE(AddWebFiles(routes, dir_, error)) << error;
  // A null type or body means that it is not checked for that path.
  const struct {
    const char* path;
    int status;
    const char* type;
    const char* body;
  } kCases[] = {
      {"/play/", 200, "text/html; charset=utf-8", "<!doctype html>"},
      {"/play/index.html", 200, "text/html; charset=utf-8", "<!doctype html>"},
      {"/play/pairlink.wasm", 200, "application/wasm", nullptr},
      {"/play/pairlink.js", 200, "text/javascript; charset=utf-8", "var Module;"},
      {"/play/.hidden", 404, nullptr, nullptr},
      {"/play/cmake/CMakeCache.txt", 404, nullptr, nullptr},
      {"/play/cmake", 404, nullptr, nullptr},
      {"/play/../outside.txt", 404, nullptr, nullptr},
      {"/play/%2e%2e/outside.txt", 404, nullptr, nullptr},
      {"/play/pairlink.js.gz", 404, nullptr, nullptr},
      {"/play/missing.js", 404, nullptr, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    // The path reaches the routes exactly as written, with no request parser before them to tidy
    // up dots or percent signs.
    const HttpReply reply = routes.Answer(Request("GET", c.path));
    EXPECT_EQ(reply.status, c.status);
    if (c.type) {
      EXPECT_EQ(HeaderOf(reply, "Content-Type"), c.type);
    }
    if (c.body) {
      EXPECT_EQ(reply.body, c.body);
    }
  }
  // Without the final slash a browser would resolve the page's relative links against the root, so
  // "pairlink.js" would be asked for as "/pairlink.js".
  const HttpReply moved = routes.Answer(Request("GET", "/play"));
  EXPECT_EQ(moved.status, 308);
  EXPECT_EQ(HeaderOf(moved, "Location"), "/play/");
}

TEST_F(WebFilesTest, TheCompressedCopyGoesOnlyToClientsThatTakeGzip) {
  HttpRoutes routes;
  std::string error;
  ASSERT_TRUE(AddWebFiles(routes, dir_, error)) << error;
  // The header lists several codings, so gzip has to be found within a list and not only as the
  // whole value.
  const HttpReply gz =
      routes.Answer(Request("GET", "/play/pairlink.js", {{"Accept-Encoding", "gzip, br"}}));
  EXPECT_EQ(gz.body, "GZ");
  EXPECT_EQ(HeaderOf(gz, "Content-Encoding"), "gzip");
  const HttpReply plain = routes.Answer(Request("GET", "/play/pairlink.js"));
  EXPECT_EQ(plain.body, "var Module;");
  EXPECT_EQ(HeaderOf(plain, "Content-Encoding"), "");
  // No copy: the file as it is, whatever the client takes.
  const HttpReply wasm =
      routes.Answer(Request("GET", "/play/pairlink.wasm", {{"Accept-Encoding", "gzip"}}));
  EXPECT_EQ(HeaderOf(wasm, "Content-Encoding"), "");
}

TEST_F(WebFilesTest, ABrowserThatHasTheFileGetsA304) {
  // The service worker's install asks for every file the page has just loaded: with the tag
  // the answer is a few bytes, not the build again.
  HttpRoutes routes;
  std::string error;
  ASSERT_TRUE(AddWebFiles(routes, dir_, error)) << error;
  const HttpReply first = routes.Answer(Request("GET", "/play/pairlink.js"));
  const std::string tag = HeaderOf(first, "ETag");
  // With an empty tag the conditional request below would prove nothing, so the test stops here.
  ASSERT_FALSE(tag.empty());
  const HttpReply same =
      routes.Answer(Request("GET", "/play/pairlink.js", {{"If-None-Match", tag}}));
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.body, "");
  // The quotes are part of an entity tag, so this is a well-formed tag that just does not match.
  const HttpReply other =
      routes.Answer(Request("GET", "/play/pairlink.js", {{"If-None-Match", "\"0\""}}));
  EXPECT_EQ(other.status, 200);
  EXPECT_EQ(other.body, "var Module;");
  // Tags must differ between files; one tag shared by the whole build would let a browser's copy
  // of one file pass for another.
  EXPECT_NE(HeaderOf(routes.Answer(Request("GET", "/play/index.html")), "ETag"), tag);
}

TEST_F(WebFilesTest, AFolderWithoutAPageIsRefused) {
  HttpRoutes routes;
  std::string error;
  // The rest of the build is still there, so the missing page alone has to cause the refusal.
  std::filesystem::remove(dir_ + "/index.html");
  EXPECT_FALSE(AddWebFiles(routes, dir_, error));
  EXPECT_NE(error.find("index.html"), std::string::npos) << error;
  EXPECT_FALSE(AddWebFiles(routes, folder_.path() + "/none", error));
}

TEST(Cors, OnlyListedOriginsArePreflightedAndNamed) {
  // Builds new routes for each case, so no origin list carries over to the next, and answers one
  // request to a route that itself takes only POST.
  auto answer = [](const std::vector<std::string>& origins, const char* method,
                   const char* origin) {
    HttpRoutes routes;
    routes.Add("POST", "/", [](const HttpRequest&) { return HttpReply::With(200, "a", "form"); });
    AddCors(routes, origins);
    HttpHeaders headers;
    // A null origin sends no Origin header at all, as opposed to an empty one.
    if (origin) headers.push_back({"Origin", origin});
    return routes.Answer(Request(method, "/", headers));
  };
  const std::vector<std::string> listed = {"https://play.example", "http://127.0.0.1:8000"};
  // A preflight that is not allowed gets 405, the same answer as with no origins configured. A
  // POST from an unlisted origin still gets 200 but no allow header, and it is then the browser
  // that keeps the reply from the page. The origin ending in ".evil" starts with a listed one, so
  // comparing only the beginning would let it in.
  const struct {
    std::vector<std::string> origins;
    const char* method;
    const char* origin;
    int status;
    const char* allowOrigin;
  } kCases[] = {
      {{}, "OPTIONS", "https://play.example", 405, ""},
      {{}, "POST", "https://play.example", 200, ""},
      {listed, "OPTIONS", "https://play.example", 204, "https://play.example"},
      {listed, "OPTIONS", "http://127.0.0.1:8000", 204, "http://127.0.0.1:8000"},
      {listed, "POST", "https://play.example", 200, "https://play.example"},
      {listed, "OPTIONS", "https://evil.example", 405, ""},
      {listed, "POST", "https://evil.example", 200, ""},
      {listed, "OPTIONS", "https://play.example.evil", 405, ""},
      {listed, "POST", nullptr, 200, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.method) + " from " + (c.origin ? c.origin : "no origin") + " with " +
                 std::to_string(c.origins.size()) + " origins");
    const HttpReply reply = answer(c.origins, c.method, c.origin);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Origin"), c.allowOrigin);
    // Only a granted preflight has to name the allowed methods.
    if (c.status == 204) {
      EXPECT_NE(HeaderOf(reply, "Access-Control-Allow-Methods"), "");
    }
  }
}

}  // namespace
}  // namespace server
