/*
 * Plays misbehaving clients against a running server, one probe after another from a table. A
 * probe can adjust the HttpLimits, then runs against a port and returns an empty string if the
 * server held, or a text that says what went wrong. Some hold many connections open and then ask
 * whether a newcomer is still served; others send one malformed or oversized request and expect a
 * certain status. FreshRequestAnswered and Refused do these two checks, and a server started here
 * is asked once more after its probe.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "RawClient.h"
#include "ServerTestSupport.h"
#include "server/Protocol.h"

namespace server {
namespace {

using server_test::FormPost;
using server_test::RawClient;
using server_test::RawReply;
using std::chrono::milliseconds;

// 51 bytes, written as 33 in the hex chunk sizes below; a change to the text needs those changed
// too.
const std::string kConfig = "synctype=branddata&appId=26&phoneType=android&ver=0";

// Empty when a fresh request on a new connection is answered 200 within the time.
std::string FreshRequestAnswered(int port, milliseconds within = milliseconds(1000)) {
  // The clock starts before connecting, so time spent waiting to be accepted counts as well.
  auto start = std::chrono::steady_clock::now();
  // An address that no probe uses, so a limit per client that a probe has reached does not count
  // against this request.
  RawClient client(port, "127.0.0.250");
  if (!client.Send(FormPost(kConfig))) return "the fresh request could not be sent";
  RawReply reply = client.Read(within);
  if (reply.status != 200) {
    return "a fresh request was not answered within " + std::to_string(within.count()) + " ms";
  }
  auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
  // Read's limit covers the wait for the reply alone, so a slow connect could still bring the
  // total past the time allowed.
  return took <= within ? "" : "a fresh request took " + std::to_string(took.count()) + " ms";
}

// Empty when the request is answered with that status.
std::string Refused(int port, const std::string& request, int status,
                    milliseconds within = milliseconds(2000)) {
  RawClient client(port);
  // The result is left unchecked: a server that refuses early may close while the rest is still
  // being sent, and the status decides.
  client.Send(request);
  RawReply reply = client.Read(within);
  if (reply.status == status) return "";
  return "answered " + std::to_string(reply.status) + " instead of " + std::to_string(status);
}

// value_size counts the value alone; the name, colon, space and line end come on top. The lines
// have different names, so none counts as a repeated header.
std::string Headers(int count, size_t value_size) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += "X-Probe-" + std::to_string(i) + ": " + std::string(value_size, 'v') + "\r\n";
  }
  return lines;
}

// The caller writes the chunks whole, with hex sizes, line ends and the closing zero chunk, which
// lets a probe send wrong or unfinished ones. A size of 66000, for one, announces 417,792 bytes.
std::string ChunkedPost(const std::string& chunks) {
  return "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Transfer-Encoding: chunked\r\n\r\n" +
         chunks;
}

struct Probe {
  const char* fault;  // what a hostile client did to the server this guards against
  // Null where the default limits do. It has no effect on a server started elsewhere.
  std::function<void(HttpLimits&)> limits;
  std::function<std::string(int port)> run;  // empty when the server held
};

const Probe kProbes[] = {
    {"idle keep-alive connections held the port", nullptr,
     [](int port) {
       std::vector<RawClient> idle;
       for (int i = 0; i < 100; ++i) {
         idle.emplace_back(port);
         idle.back().Send(FormPost(kConfig));
         // The reply is read first, so the connection is truly idle between two requests and not
         // still being served.
         if (idle.back().Read().status != 200) return std::string("a keep-alive request failed");
       }
       return FreshRequestAnswered(port);
     }},
    {"dripping clients blocked the port", nullptr,
     [](int port) {
       std::vector<RawClient> drips;
       for (int i = 0; i < 100; ++i) {
         drips.emplace_back(port);
         // The header line has no end, so the request stays unfinished.
         drips.back().Send("POST / HTTP/1.1\r\nHost: x\r\nX-Drip: ");
       }
       // One more byte on each connection: data keeps coming, but no request is completed.
       for (RawClient& drip : drips) drip.Send("d");
       return FreshRequestAnswered(port);
     }},
    {"silent connections blocked the port", nullptr,
     [](int port) {
       std::vector<RawClient> silent;
       for (int i = 0; i < 100; ++i) silent.emplace_back(port);
       return FreshRequestAnswered(port);
     }},
    {"a request dripping a header line every 100 ms was never cut off",
     [](HttpLimits& limits) { limits.request_time = milliseconds(1000); },
     [](int port) {
       RawClient drip(port);
       drip.Send("POST / HTTP/1.1\r\nHost: x\r\n");
       auto start = std::chrono::steady_clock::now();
       for (int i = 0; i < 30; ++i) {
         // Each line arrives well within a second, so a timer restarted by new data would never
         // run out; a limit on the whole request is what ends this. A failed Send and a closed
         // connection both count as cut off. With request_time at 1000 ms this is due around the
         // tenth of 30 rounds, and 2500 ms leaves room for a slow machine.
         if (!drip.Send("X-D" + std::to_string(i) + ": d\r\n") || drip.Closed(milliseconds(100))) {
           auto took =
               std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
           return took < milliseconds(2500) ? std::string()
                                            : "closed only after " + std::to_string(took.count());
         }
       }
       return std::string("still open after 3 s of dripping");
     }},
    {"a header line of 9 KiB was taken", nullptr,
     [](int port) {
       // One header, so neither the number of lines nor a repeated name can be the reason for the
       // 431.
       return Refused(
           port, "GET /leaderboard HTTP/1.1\r\nHost: x\r\n" + Headers(1, 9 * 1024) + "\r\n", 431);
     }},
    {"65 header lines were taken", nullptr,
     [](int port) {
       // 64 lines and Host make 65, each of them short.
       return Refused(port, "GET /leaderboard HTTP/1.1\r\nHost: x\r\n" + Headers(64, 4) + "\r\n",
                      431);
     }},
    {"20 KiB of header lines were taken", nullptr,
     [](int port) {
       // 20 lines of about 1 KiB: few enough and each short enough, so their sum must be what is
       // refused.
       return Refused(port, "GET /leaderboard HTTP/1.1\r\nHost: x\r\n" + Headers(20, 1000) + "\r\n",
                      431);
     }},
    // The game's POST / takes an upload with its recording, up to kMaxUploadBody.
    {"a chunk past the body limit was waited for instead of refused", nullptr,
     [](int port) { return Refused(port, ChunkedPost("66000\r\n"), 413, milliseconds(1000)); }},
    {"chunks of 4000 bytes were read past the body limit", nullptr,
     [](int port) {
       std::string chunks;
       // Counting from 0 up to and including the quotient gives one chunk more than fits. With a
       // limit of 10,000 it would be three chunks, or 12,000 bytes.
       for (size_t i = 0; i <= server::kMaxUploadBody / 4000; ++i) {
         // fa0 is 4000 in hex. No zero chunk follows, so the refusal has to come in the middle of
         // the body.
         chunks += "fa0\r\n" + std::string(4000, 'a') + "\r\n";
       }
       return Refused(port, ChunkedPost(chunks), 413, milliseconds(1000));
     }},
    {"a Content-Length of 100 MB was read before the 413", nullptr,
     [](int port) {
       // No body is sent at all: a server that waited for it would miss the one second allowed
       // here.
       return Refused(port,
                      "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: "
                      "application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n",
                      413, milliseconds(1000));
     }},
    {"conflicting Content-Lengths were taken, the first winning", nullptr,
     [](int port) {
       std::string request = FormPost(kConfig);
       // Goes in after the line end of the last header and before the empty line, so the true
       // length comes first and 5 second.
       request.insert(request.find("\r\n\r\n") + 2, "Content-Length: 5\r\n");
       return Refused(port, request, 400);
     }},
    {"a repeated Content-Length was taken", nullptr,
     [](int port) {
       // Both lengths are the same and correct here, so the repetition alone is the reason for the
       // 400.
       return Refused(
           port, FormPost(kConfig, "Content-Length: " + std::to_string(kConfig.size()) + "\r\n"),
           400);
     }},
    {"Content-Length: +51 was taken", nullptr,
     [](int port) {
       // Many number parsers accept a leading plus, but a Content-Length is made of digits alone.
       return Refused(
           port,
           "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
           "\r\nContent-Length: +" +
               std::to_string(kConfig.size()) + "\r\n\r\n" + kConfig,
           400);
     }},
    {"\"Transfer-Encoding : chunked\" was taken", nullptr,
     [](int port) {
       // The chunked body is well formed, which leaves the space before the colon as the reason
       // for the refusal.
       return Refused(
           port,
           "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
           "\r\nTransfer-Encoding : chunked\r\n\r\n33\r\n" +
               kConfig + "\r\n0\r\n\r\n",
           400);
     }},
    {"Content-Length with Transfer-Encoding was taken", nullptr,
     [](int port) {
       // 62 is the exact size of the chunked body: 4 bytes for the size line, 51 of text, 2 for
       // its line end and 5 for the last chunk. Both headers thus agree on where the request ends,
       // and it is still refused for having the two together.
       return Refused(
           port,
           "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
           "\r\nContent-Length: 62\r\nTransfer-Encoding: chunked\r\n\r\n33\r\n" +
               kConfig + "\r\n0\r\n\r\n",
           400);
     }},
    {"a second request in the same segment was dropped", nullptr,
     [](int port) {
       RawClient client(port);
       // Both requests go out in one Send, so the server may read the second along with the first
       // and must keep it for its own reply.
       client.Send(FormPost(kConfig) + "GET /leaderboard HTTP/1.1\r\nHost: x\r\n\r\n");
       RawReply first = client.Read();
       RawReply second = client.Read();
       // The key has to be spelled as it stands in the reply.
       if (first.status != 200 || first.body.find("CongfigVersion") == std::string::npos) {
         return std::string("the first reply is not the configuration");
       }
       if (second.status != 200 || second.body.find("<html") == std::string::npos) {
         return std::string("the second request got no reply of its own");
       }
       return std::string();
     }},
    {"a wrong method answered 404", nullptr,
     [](int port) {
       RawClient client(port);
       client.Send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
       RawReply reply = client.Read();
       // The path exists for POST, so the answer is 405 and Allow has to name that method.
       if (reply.status != 405) return "answered " + std::to_string(reply.status);
       return reply.Header("allow") == "POST" ? std::string() : "Allow: " + reply.Header("allow");
     }},
    {"one client address opened connections without end",
     [](HttpLimits& limits) { limits.max_per_client = 8; },
     [](int port) {
       std::vector<RawClient> held;
       for (int i = 0; i < 8; ++i) {
         held.emplace_back(port, "127.0.0.2");
         // Left unfinished, so the eight connections stay in use while the ninth arrives.
         held.back().Send("POST / HTTP/1.1\r\n");
       }
       RawClient extra(port, "127.0.0.2");
       extra.Send(FormPost(kConfig));
       RawReply refused = extra.Read();
       if (refused.status != 503 || refused.Header("retry-after").empty()) {
         return "the ninth connection got " + std::to_string(refused.status) +
                " without a 503 and Retry-After";
       }
       // Comes from another address and must get through, which shows that the limit is per
       // client.
       return FreshRequestAnswered(port);
     }},
    {"connections were taken past any total, and idle ones never made room",
     [](HttpLimits& limits) { limits.max_connections = 8; },
     [](int port) {
       std::vector<RawClient> idle;
       for (int i = 0; i < 8; ++i) {
         idle.emplace_back(port, "127.0.0.3");
         idle.back().Send(FormPost(kConfig));
         if (idle.back().Read().status != 200) return std::string("a keep-alive request failed");
       }
       // A different address from the eight, so the refusal comes from the total and not from a
       // limit per client.
       RawClient extra(port, "127.0.0.4");
       extra.Send(FormPost(kConfig));
       RawReply refused = extra.Read();
       if (refused.status != 503 || refused.Header("retry-after").empty()) {
         return "the ninth connection got " + std::to_string(refused.status) +
                " without a 503 and Retry-After";
       }
       // The eight clients still hold their ends, so a place can come free only if the server
       // closes idle connections; the pause gives it time to do so.
       std::this_thread::sleep_for(milliseconds(200));
       return FreshRequestAnswered(port);
     }},
};

// PAIRLINK_PROBE_PORT points the probes at a server started elsewhere (an older build, say),
// whose limits are its own.
int ProbePort() {
  const char* port = std::getenv("PAIRLINK_PROBE_PORT");
  // Unset, or a text that atoi reads as 0, means that each probe starts a server of its own.
  return port ? std::atoi(port) : 0;
}

TEST(HttpProbes, AHostileClientNeitherBlocksNorFoolsTheServer) {
  for (const Probe& probe : kProbes) {
    SCOPED_TRACE(probe.fault);
    int port = ProbePort();
    // Declared outside the if so that the server lives through the probe. It goes at the end of
    // the round, so neither its connections nor its limits reach the next one.
    std::unique_ptr<server_test::RunningServer> server;
    if (port == 0) {
      HttpLimits limits;
      // The limits have to be set before the server starts, as it is given them when it is made.
      if (probe.limits) probe.limits(limits);
      server = std::make_unique<server_test::RunningServer>("", 4, limits);
      port = server->app().game_port();
    }
    // Comparing with an empty string makes a failure print the probe's own text.
    EXPECT_EQ(probe.run(port), "");
    if (server) {
      // A refusal alone would not show that the server came through it, so a normal request
      // follows.
      EXPECT_EQ(FreshRequestAnswered(port), "") << "and it still serves";
    }
  }
}

}  // namespace
}  // namespace server
