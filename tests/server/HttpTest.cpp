/*
 * Runs whole servers and talks to them over loopback, through an HTTP client or as raw bytes. The
 * tests cover the replies of the game port and the picture port, refusals, malformed input, what
 * the leaderboard reveals, and two instances on one PostgreSQL database. A test starts its own
 * server, sends requests, and then looks at the replies or reads the store behind them. Several
 * end with an ordinary request, which shows that the server survived what came before.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerTestSupport.h"

namespace server {
namespace {

using nlohmann::json;
using server_test::ConfigForm;
using server_test::GameDataForm;
using server_test::RunningServer;
using server_test::UploadForm;
using server_test::With;

// Sends raw bytes to a port and answers what came back before the server closed or 3 s passed.
// With half_close the sending side is shut at once (the server may then skip its answer).
std::string RawExchange(int port, const std::string& bytes, bool half_close = true) {
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{3, 0};
  // The limit counts for each recv call. When it runs out, recv returns -1, which ends the loop
  // below and leaves what has arrived so far in the reply.
  setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string reply;
  // When the connection fails the reply stays empty, so a caller that needs an answer has to check
  // its content.
  if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    (void)!send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // The end of input lets the server notice that a body is shorter than announced, instead of
    // waiting for the rest.
    if (half_close) shutdown(sock, SHUT_WR);
    char buffer[4096];
    ssize_t n;
    while ((n = recv(sock, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, n);
  }
  close(sock);
  return reply;
}

TEST(Http, TheGamePortAnswersFormsWithJson) {
  RunningServer server;
  httplib::Client client = server.GameClient();
  auto res =
      client.Post("/", server_test::Encode(ConfigForm()), "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(json::parse(res->body)["type"], 1);
}

TEST(Http, AStopRightAfterTheStartEndsTheServer) {
  // A stop that came before the accept loop ran used to leave it waiting for good.
  server_test::Watchdog watchdog("starting and stopping servers", 30);
  // Each pass destroys the server as soon as it is built. Whether the stop overtakes the accept
  // loop depends on thread timing, so one pass would prove little.
  for (int i = 0; i < 20; ++i) {
    RunningServer server;
  }
}

TEST(Http, RefusedRequestsStillAnswerAJsonError) {
  RunningServer server;
  httplib::Client client = server.GameClient();
  const struct {
    const char* why;
    int status;
    // The closures hold the client by reference and run in the loop below, so the client must be
    // declared before the table.
    std::function<httplib::Result()> send;
  } kCases[] = {
      {"a body past 400 KiB (an upload with its recording)", 413,
       [&] {
         // The body is 9 + 419840 = 419849 bytes, just above the limit of 409600.
         return client.Post("/", "synctype=" + std::string(410 * 1024, 'a'),
                            "application/x-www-form-urlencoded");
       }},
      {"a body past 16 KiB elsewhere", 413,
       [&] {
         // 20000 bytes are above 16384 but far below the limit for the root, so a 413 here shows
         // that the path decides which limit applies.
         return client.Post("/leaderboard", std::string(20000, 'a'),
                            "application/x-www-form-urlencoded");
       }},
      {"not a form", 400,
       [&] { return client.Post("/", server_test::Encode(ConfigForm()), "application/json"); }},
      {"another path", 404,
       [&] {
         return client.Post("/x", server_test::Encode(ConfigForm()),
                            "application/x-www-form-urlencoded");
       }},
      {"a GET of the root", 405, [&] { return client.Get("/"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.why);
    httplib::Result res = c.send();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    json reply = json::parse(res->body, nullptr, false);
    EXPECT_EQ(reply["state"], "error") << res->body;
  }
  EXPECT_EQ(server.Post(ConfigForm()).first, 200) << "and it still serves";
}

TEST(Http, BrokenRequestsOnTheWireNeverStopTheServer) {
  RunningServer server;
  // These break different parts of a request: the request line, a length that overflows or is
  // negative, a body of 18 bytes where 40 are announced, a chunk size that is not hexadecimal, and
  // an overlong path and header. The last one needs its explicit length of 24, because a string
  // built from the bare literal would end at the first zero byte.
  const std::string kRequests[] = {
      "\r\n\r\n",
      "GARBAGE\r\n\r\n",
      "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999999999999\r\n\r\n",
      "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n",
      "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: 40\r\n\r\nsynctype=branddata",
      "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\n\r\nzz\r\n",
      "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\n\r\n",
      "GET / HTTP/1.1\r\nX: " + std::string(10000, 'b') + "\r\n\r\n",
      std::string("POST / HTTP/1.1\r\n\0\0\0\r\n\r\n", 24),
  };
  for (const std::string& request : kRequests) {
    // The replies are ignored, since the server may close without one. What counts is that both
    // ports still serve after the loop.
    RawExchange(server.app().game_port(), request);
    RawExchange(server.app().picture_port(), request);
  }
  EXPECT_EQ(server.Post(ConfigForm()).first, 200);
  EXPECT_EQ(server.PictureClient().Get("/images/icon/sunfield.png")->status, 200);
}

TEST(Http, ThePicturePortServesTheContentFolderOnly) {
  RunningServer server;
  httplib::Client client = server.PictureClient();
  auto icon = client.Get("/images/icon/sunfield.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->status, 200);
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(icon->body, TempFolder::Read(server.folder().File("content/images/icon/sunfield.png")));
  auto text = client.Get("/GameConfig/tessaro/welcome.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->status, 200);

  // The paths try to climb out of the content folder, plainly and percent-encoded, or name a file
  // that is not there. They go out byte for byte on a raw socket, so no client library can tidy
  // them first.
  for (const char* path :
       {"/images/icon/../../config.json", "/images/icon/..%2F..%2Fconfig.json", "/config.json",
        "/images/icon/%2e%2e/%2e%2e/config.json", "/images/icon/missing.png"}) {
    SCOPED_TRACE(path);
    // The sending side stays open so that the server does not skip its answer. The Connection:
    // close header then makes the server end the exchange, without which the read would last until
    // its timeout.
    std::string reply = RawExchange(server.app().picture_port(),
                                    std::string("GET ") + path +
                                        " HTTP/1.1\r\nHost: x\r\n"
                                        "Connection: close\r\n\r\n",
                                    false);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // status line and not text further on.
    EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << reply.substr(0, 40);
    EXPECT_EQ(reply.find("appId"), std::string::npos);
  }
  auto post = client.Post("/images/icon/sunfield.png", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
}

TEST(Http, TheLeaderboardShowsTagsNeverIdsNamesOrAccounts) {
  RunningServer server;
  // The better score is uploaded second, so the expected order on the page cannot come from the
  // order of arrival.
  server.Post(With(UploadForm("phone-id-first", 300, 1), "PName", "Alice's phone"));
  server.Post(With(UploadForm("phone-id-second", 700, 1), "Emails", "bob@mail.test"));
  // The page ranks verified scores, so both uploads are marked before it is fetched.
  server_test::MarkVerified(server.app().store(), "phone-id-first", 300);
  server_test::MarkVerified(server.app().store(), "phone-id-second", 700);
  auto page = server.GameClient().Get("/leaderboard");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  for (const char* hidden : {"phone-id", "Alice", "bob", "Pixel", "player@"}) {
    EXPECT_EQ(page->body.find(hidden), std::string::npos) << hidden;
  }
  // Tags are read from the store, because the page has to show them in place of the ids used
  // above.
  std::string first = server.app().store().Find("phone-id-first")->tag;
  std::string second = server.app().store().Find("phone-id-second")->tag;
  size_t at_second = page->body.find("<td class=\"rank\">1</td><td class=\"tag\">" + second);
  size_t at_first = page->body.find("<td class=\"rank\">2</td><td class=\"tag\">" + first);
  EXPECT_NE(at_second, std::string::npos) << page->body;
  EXPECT_NE(at_first, std::string::npos) << page->body;
}

TEST(Http, TheLeaderboardListsTheBestHundred) {
  RunningServer server;
  // The scores run from 1 to 105, so the best hundred are 105 down to 6 and the scores 1 to 5 must
  // be missing.
  for (int i = 1; i <= 105; ++i) {
    server.app().store().SaveUpload("d" + std::to_string(i), {}, {i, 0, "", ""}, i);
    server_test::MarkVerified(server.app().store(), "d" + std::to_string(i), i, i);
  }
  std::string page = server.GameClient().Get("/leaderboard")->body;
  size_t rows = 0;
  for (size_t at = page.find("<td class=\"score\">"); at != std::string::npos;
       at = page.find("<td class=\"score\">", at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 100u);
  EXPECT_NE(page.find("<td class=\"rank\">100</td>"), std::string::npos);
  // The leading > keeps 16 or 96 from matching, as it ties the digit to the start of the cell.
  EXPECT_NE(page.find(">6</td></tr>"), std::string::npos) << "the hundredth best";
  EXPECT_EQ(page.find(">5</td></tr>"), std::string::npos);
}

TEST(SharedPostgres, InstancesOnOneDatabaseShareTheDevices) {
  if (server_test::PostgresServer().empty()) {
    GTEST_SKIP() << "no PostgreSQL server for this run (PAIRLINK_TEST_POSTGRES is unset)";
  }
  server_test::PostgresDatabase database;
  // Both servers get the same connection string, so whatever one of them knows about the other's
  // device must come through the database.
  RunningServer one(database.conninfo());
  RunningServer two(database.conninfo());
  json activation = one.Post(GameDataForm("moving-phone")).second;
  EXPECT_EQ(activation["Gems"], 10);
  std::string key = activation["DeviceKey"];
  // The key was issued by the first instance and is presented to the second, which must accept it
  // and store the score that the first then restores.
  EXPECT_EQ(
      two.Post(With(UploadForm("moving-phone", 2500, 3), "deviceKey", key.c_str())).second["state"],
      "success");
  json restored = one.Post(GameDataForm("moving-phone")).second;
  EXPECT_EQ(restored["score"], "2500");
  EXPECT_FALSE(restored.contains("Gems")) << "the gift was given by the other instance";
  EXPECT_EQ(one.GameClient().Get("/leaderboard")->body, two.GameClient().Get("/leaderboard")->body);
}

}  // namespace
}  // namespace server
