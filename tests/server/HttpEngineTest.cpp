/*
 * Checks the HTTP engine on running servers, with requests written byte by byte through a
 * RawClient. The tests cover which framings are taken, how HEAD and Expect are answered, and when
 * idle connections are closed. Those on idle time start their server with shortened HttpLimits and
 * measure from the client's side when it closes. The last test needs no server: it drives the log
 * file directly and has to put the shared log settings back afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "RawClient.h"
#include "ServerTestSupport.h"
#include "server/Log.h"

namespace server {
namespace {

using server_test::FormPost;
using server_test::RawClient;
using server_test::RawReply;
using std::chrono::milliseconds;

// 51 bytes long, and the chunked requests below carry that as hex sizes written by hand: 10 and 23
// are 16 and 35 bytes, and 33 is the whole text. A change to this text needs new sizes there.
const std::string kConfig = "synctype=branddata&appId=26&phoneType=android&ver=0";

TEST(HttpEngine, OnlyPlainFramingsAndOriginFormTargetsAreTaken) {
  server_test::RunningServer server;
  const struct {
    const char* what;
    std::string request;
    int status;
  } kCases[] = {
      {"a plain form", FormPost(kConfig), 200},
      {"a chunked form",
       "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Transfer-Encoding: chunked\r\n\r\n10\r\n" +
           kConfig.substr(0, 16) + "\r\n" + "23\r\n" + kConfig.substr(16) + "\r\n0\r\n\r\n",
       200},
      {"HTTP/1.0 without Host", "GET /healthz HTTP/1.0\r\n\r\n", 200},
      {"HTTP/1.1 without Host", "GET /healthz HTTP/1.1\r\n\r\n", 400},
      {"two Hosts", "GET /healthz HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
      {"HTTP/2.0 in the request line", "GET /healthz HTTP/2.0\r\nHost: x\r\n\r\n", 505},
      {"a folded header line", "GET /healthz HTTP/1.1\r\nHost: x\r\nX-A: a\r\n b\r\n\r\n", 400},
      {"a coding other than chunked",
       "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
      {"chunked twice",
       "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
       "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       400},
      {"a list of lengths",
       FormPost(kConfig).replace(FormPost(kConfig).find("Content-Length: "), 0,
                                 "Content-Length: 51, "),
       400},
      {"an absolute target", "GET http://x/healthz HTTP/1.1\r\nHost: x\r\n\r\n", 400},
      {"a request line past 8 KiB",
       "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"a trailer field",
       "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
       "\r\nTransfer-Encoding: chunked\r\n\r\n33\r\n" +
           kConfig + "\r\n0\r\nX-Late: 1\r\n\r\n",
       400},
      {"a bad chunk size", "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       400},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new connection for each case, because a refusal closes the one it came on.
    RawClient client(server.app().game_port());
    client.Send(c.request);
    RawReply reply = client.Read();
    EXPECT_EQ(reply.status, c.status);
    if (c.status >= 400) {
      // After a request that was not understood, the server cannot tell where the next one would
      // begin, so the connection has to end.
      EXPECT_EQ(reply.Header("connection"), "close");
      EXPECT_NE(reply.body.find("\"state\":\"error\""), std::string::npos) << reply.body;
      EXPECT_TRUE(client.Closed(milliseconds(2000))) << "a refused request ends its connection";
    }
  }
}

TEST(HttpEngine, HeadAnswersTheHeadersOfGetWithoutTheBody) {
  server_test::RunningServer server;
  // Pages and pictures are served on separate ports, so both are tried.
  for (auto [port, path] : {std::pair{server.app().game_port(), "/leaderboard"},
                            std::pair{server.app().picture_port(), "/images/icon/sunfield.png"}}) {
    SCOPED_TRACE(path);
    RawClient client(port);
    client.Send(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
    RawReply get = client.Read();
    client.Send(std::string("HEAD ") + path + " HTTP/1.1\r\nHost: x\r\n\r\n");
    // The last argument tells the client that no body follows, as Content-Length names the size of
    // the GET body and waiting for those bytes would run into the timeout.
    RawReply head = client.Read(milliseconds(3000), true);
    ASSERT_EQ(get.status, 200);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("content-length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.Header("content-type"), get.Header("content-type"));
    // A third request on the same connection: stray body bytes after the HEAD reply would stand in
    // front of this reply and spoil its status line, or be left in unread.
    client.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(client.Read().status, 0) << "no body bytes came after the HEAD reply";
    EXPECT_TRUE(client.unread().empty());
  }
}

TEST(HttpEngine, IdleKeepAliveConnectionsAreClosedAfterTheirTime) {
  HttpLimits limits;
  limits.keep_alive = milliseconds(300);
  server_test::RunningServer server("", 2, limits);
  RawClient silent(server.app().game_port());
  RawClient kept(server.app().game_port());
  kept.Send(FormPost(kConfig));
  ASSERT_EQ(kept.Read().status, 200);
  // Measured from the reply on. The bound of 2500 ms lies far above the 300 ms limit, for slow
  // machines, but below what a client would wait in Closed.
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(kept.Closed(milliseconds(3000)));
  EXPECT_TRUE(silent.Closed(milliseconds(3000))) << "a connection that never sends is idle too";
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2500));
}

TEST(HttpEngine, IdleConnectionsWaitLessOnceConnectionsRunShort) {
  HttpLimits limits;
  limits.max_connections = 8;
  limits.keep_alive = milliseconds(20000);
  limits.keep_alive_short = milliseconds(300);
  server_test::RunningServer server("", 2, limits);
  std::vector<RawClient> busy;
  for (int i = 0; i < 6; ++i) {
    busy.emplace_back(server.app().game_port());
    // A request line without the end of its headers keeps the connection busy: the server is still
    // waiting for the rest.
    busy.back().Send("POST / HTTP/1.1\r\n");
  }
  RawClient idle(server.app().game_port());
  idle.Send(FormPost(kConfig));
  ASSERT_EQ(idle.Read().status, 200);
  // Seven of eight open: the idle one waits the short time, not the long one.
  EXPECT_TRUE(idle.Closed(milliseconds(3000)));
  // By now this one has been open for longer than the short idle time as well, yet it stays.
  EXPECT_FALSE(busy.front().Closed(milliseconds(10))) << "requests under way are not idle";
  // Two busy connections go and the idle one is closed already, which leaves four; the new client
  // makes five of eight.
  busy.pop_back();
  busy.pop_back();
  // Gives the server time to notice the two closed connections before the new one is counted.
  std::this_thread::sleep_for(milliseconds(100));
  RawClient roomy(server.app().game_port());
  roomy.Send(FormPost(kConfig));
  ASSERT_EQ(roomy.Read().status, 200);
  // 1500 ms is five times the short idle time, so a connection still held to that time would be
  // seen closing.
  EXPECT_FALSE(roomy.Closed(milliseconds(1500))) << "with room again, the long idle time holds";
}

TEST(HttpEngine, AClientWaitingForContinueGetsItAndItsReply) {
  server_test::RunningServer server;
  RawClient client(server.app().game_port());
  std::string request = FormPost(kConfig);
  size_t body = request.find("\r\n\r\n") + 4;
  // Cutting at body - 2 keeps the line end of the last header and drops the empty line, so that
  // Expect becomes one more header. The body is held back until the 100 has come; a server that
  // silently waited for it would fail the next check.
  client.Send(request.substr(0, body - 2) + "Expect: 100-continue\r\n\r\n");
  EXPECT_EQ(client.Read().status, 100);
  client.Send(kConfig);
  EXPECT_EQ(client.Read().status, 200);
}

TEST(HttpEngine, HealthzAnswersWhileTheStoreAnswers) {
  server_test::RunningServer server;
  RawClient client(server.app().game_port());
  client.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n");
  RawReply reply = client.Read();
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "ok\n");
}

TEST(HttpEngine, TheLogFileIsRotatedBySize) {
  TempFolder folder;
  std::string file = folder.File("server.log");
  std::string error;
  ASSERT_TRUE(SetLogFile(file, 1000, error)) << error;
  SetLogEnabled(true);
  // Each line has at least 46 bytes, so 200 of them fill the 1000 byte limit about nine times over
  // and force repeated rotation.
  for (int i = 0; i < 200; ++i) LogLine("line " + std::to_string(i) + std::string(40, '.'));
  // The log settings belong to the whole process, so they are put back for the tests that follow.
  SetLogEnabled(std::getenv("PAIRLINK_SERVER_LOG") != nullptr);
  // Moves the log off the temp folder before that goes away; with a limit of 1 GiB, rotation does
  // not come up.
  ASSERT_TRUE(SetLogFile("/dev/null", 1u << 30, error));
  // The 100 bytes above the limit leave room for the line that crosses it.
  EXPECT_LE(std::filesystem::file_size(file), 1100u);
  for (int i = 1; i <= kLogFilesKept; ++i) {
    EXPECT_TRUE(std::filesystem::exists(file + "." + std::to_string(i))) << i;
  }
  // Rotation drops the oldest file instead of numbering on without end.
  EXPECT_FALSE(std::filesystem::exists(file + "." + std::to_string(kLogFilesKept + 1)));
  EXPECT_NE(TempFolder::Read(file).find("line 199"), std::string::npos) << "the newest lines";
  // A missing folder is reported as an error, not created.
  EXPECT_FALSE(SetLogFile(folder.File("no/such/folder/log"), 1000, error));
  EXPECT_NE(error.find("cannot open the log file"), std::string::npos);
}

}  // namespace
}  // namespace server
