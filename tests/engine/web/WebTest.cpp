/*
 * Exercises the web client against a local test server, along with the form encoder and the two
 * address checks it depends on. A test arranges the server's answer, starts a request through the
 * static Web calls and then runs frames, because a reply reaches the request and its waiting
 * routine inside a frame. Requests are tied to an owner component and end with it. Web keeps its
 * state statically, so the fixture installs it on a fresh scene before each test and resets it
 * afterwards. Later tests cover quitting, the request log and replay from a recording.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "common/CleanState.h"
#include "common/TempFolder.h"
#include "common/TestHttpServer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/store/DataFolder.h"
#include "engine/web/Web.h"
#include "engine/web/WebUrl.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class WebTest : public ::testing::Test {
 protected:
  // The reset comes first, so that Web is installed on clean state and a request left by an
  // earlier test cannot show up in the counts or the log of this one.
  void SetUp() override {
    ResetAllState();
    Web::Install(scene);
    owner = scene.Create("owner")->AddComponent<Component>();
  }
  // TearDown runs before the fixture's members are destroyed, so Web lets go of its requests while
  // the scene and the server still exist.
  void TearDown() override { Web::Reset(); }

  // Runs frames until the request finished, waiting on the network between them; bounded by
  // wall-clock seconds.
  void RunUntilFinished(const WebRequestPtr& r, double seconds = 5) {
    // Reaching the bound is not reported here: the loop just ends, so a caller has to check
    // finished() itself before it trusts the result.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->finished() && std::chrono::steady_clock::now() < end) {
      Web::Wait(20);
      runner.Frame();
    }
  }

  // Short limits, so the time-outs of a test take a fraction of a second.
  static WebLimits Quick() {
    // With a total of 600 ms, a server told to wait 1500 ms is sure to run into the time-out, and
    // the test needs well under a second for it.
    WebLimits l;
    l.connectTimeoutMs = 300;
    l.totalTimeoutMs = 600;
    return l;
  }

  // Declared ahead of the runner, which is built from it: members are constructed in this order
  // and destroyed in reverse.
  Scene scene;
  HeadlessRunner runner{scene};
  Component* owner = nullptr;
  TestHttpServer server;
};

TEST(WebFormTest, FieldsKeepTheirOrderAndAreEscaped) {
  WebForm form;
  form.Add("synctype", "branddata");
  form.Add("appId", 26);
  // The value holds the characters that have a meaning of their own in a form body. Left as they
  // are, '&' would start a new field and '%' an escape; a space becomes '+'.
  form.Add("PName", "Ann & Bob=1%");
  form.Add("Ratio", "480x800");
  EXPECT_EQ(form.Encoded(), "synctype=branddata&appId=26&PName=Ann+%26+Bob%3D1%25&Ratio=480x800");
  // Escaping works on bytes, not characters: the accented letter is two bytes in UTF-8 and gives
  // two escapes, while '~' passes unchanged.
  EXPECT_EQ(WebForm::Encode("\xC3\xA9\n~"), "%C3%A9%0A~");
}

TEST(WebUrlTest, ServerAddressesAreAHostWithAnOptionalPortAndSlash) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // The whole text has to be an address, so words before the scheme or a line break after the
  // slash spoil it. Ports run from 1 to 65535, which rules out 0 and 70000, and the host may not
  // be empty.
  const Case cases[] = {
      {"http://games.example/", true},
      {"http://games.example", true},
      {"https://10.0.0.2:7000/", true},
      {"http://[::1]:8080/", true},
      {"http://games.example/path", false},
      {"http://games.example/?q=1", false},
      {"ftp://games.example/", false},
      {"file:///etc/", false},
      {"see http://games.example/", false},
      {"http://user@games.example/", false},
      {"http://games.example:0/", false},
      {"http://games.example:70000/", false},
      {"http://games example/", false},
      {"http://games.example/\n", false},
      {"http:///", false},
      {"http://", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WebUrl::IsServerAddress(c.text), c.accepted);
  }
}

TEST_F(WebTest, APostSendsItsFormEncodedInOrderAndFinishesInALaterFrame) {
  ASSERT_GT(server.Start(), 0);
  server.AnswerText(R"({"state":"success"})");
  WebForm form;
  form.Add("synctype", "updatedata");
  form.Add("score", 1200);
  WebRequestPtr r = Web::Post(server.Url("/"), form, owner);
  // No frame has run since the call, so the request is still open however fast the server is.
  // Callers can count on this to attach a routine before the result arrives.
  EXPECT_FALSE(r->finished());
  RunUntilFinished(r);
  ASSERT_TRUE(r->finished());
  EXPECT_TRUE(r->result().ok()) << r->result().error;
  EXPECT_EQ(r->result().status, 200);
  EXPECT_EQ(r->result().body, R"({"state":"success"})");
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_EQ(server.seen()[0].method, "POST");
  EXPECT_EQ(server.seen()[0].body, "synctype=updatedata&score=1200");
  EXPECT_EQ(server.seen()[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(WebTest, ARoutineWaitingForARequestResumesBetweenFramesWithItsResult) {
  ASSERT_GT(server.Start(), 0);
  server.AnswerText("pong", 200, "text/plain");
  WebRequestPtr r = Web::Get(server.Url("/ping"), owner);
  std::string got;
  // Stays at -1 if the routine never runs, a value that no frame number equals.
  int64_t resumedIn = -1;
  Web::Await(*owner, "ping", r, [&](const WebResult& result) {
    got = result.body;
    resumedIn = Clock::Frame();
  });
  RunUntilFinished(r);
  // The reply is handed over at the start of a frame, and the routine resumes in that frame.
  EXPECT_EQ(got, "pong");
  // Holds because RunUntilFinished stops right after the frame that finished the request; one more
  // frame there would break the comparison.
  EXPECT_EQ(resumedIn, Clock::Frame());
  EXPECT_EQ(server.seen().at(0).method, "GET");
}

// Every way a reply can go wrong ends the request with an error, never a hang or a crash.
TEST_F(WebTest, FaultyRepliesEndWithAnError) {
  struct Case {
    const char* name;
    std::function<void(TestHttpServer&)> arrange;
    const char* error;  // a part of the error text
  };
  // The oversized body is 64 * 1024 + 1 = 65537 bytes, one more than the limit named in the
  // expected error. The late reply comes after 1500 ms, against the 600 ms that Quick() allows.
  const Case cases[] = {
      {"HTTP 500", [](TestHttpServer& s) { s.AnswerText("oops", 500, "text/plain"); }, "HTTP 500"},
      {"a JSON body over 64 KiB",
       [](TestHttpServer& s) { s.AnswerText(std::string(64 * 1024 + 1, ' ')); },
       "larger than 65536"},
      {"a reply cut mid-way", [](TestHttpServer& s) { s.AnswerCut(1000, 100); }, ""},
      {"a reply after the time-out", [](TestHttpServer& s) { s.Delay(1500ms); }, "timed out"},
      {"a redirect to a file",
       [](TestHttpServer& s) {
         // A network reply must not lead on to a local file: the request has to end with an error
         // instead of following the address.
         s.Answer([](const httplib::Request&, httplib::Response& r) {
           r.set_redirect("file:///etc/passwd");
         });
       },
       ""},
  };
  Web::SetLimits(Quick());
  ASSERT_GT(server.Start(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one server, so the delay set by the time-out row would otherwise carry over
    // and make the redirect row time out as well.
    server.Delay(0ms);
    c.arrange(server);
    WebRequestPtr r = Web::Post(server.Url("/"), WebForm(), owner);
    RunUntilFinished(r);
    ASSERT_TRUE(r->finished());
    EXPECT_FALSE(r->result().ok());
    EXPECT_FALSE(r->result().error.empty());
    EXPECT_NE(r->result().error.find(c.error), std::string::npos) << r->result().error;
  }
}

TEST_F(WebTest, APictureMayBeLargerThanAJsonReply) {
  ASSERT_GT(server.Start(), 0);
  server.AnswerText(std::string(200 * 1024, 'x'), 200, "image/png");
  // The kind of body chooses the size limit. These 204800 bytes are more than three times the
  // 65536 at which the JSON reply above is refused.
  WebRequestPtr r = Web::Get(server.Url("/icon.png"), owner, WebBody::Picture);
  RunUntilFinished(r);
  EXPECT_TRUE(r->result().ok()) << r->result().error;
  EXPECT_EQ(r->result().body.size(), 200u * 1024);
}

TEST_F(WebTest, ARefusedConnectionEndsWithAnError) {
  // A port that was free a moment ago: nothing listens there now.
  ASSERT_GT(server.Start(), 0);
  // Kept from while the server was running, so the request goes to a port that did exist.
  const std::string url = server.Url("/");
  server.Stop();
  WebRequestPtr r = Web::Post(url, WebForm(), owner);
  RunUntilFinished(r);
  ASSERT_TRUE(r->finished());
  EXPECT_FALSE(r->result().ok());
  // Status 0 means that no HTTP answer came at all, which tells this apart from an error the
  // server sent, such as 500.
  EXPECT_EQ(r->result().status, 0);
}

TEST_F(WebTest, OnlyHttpAndHttpsAddressesGoToTheNetwork) {
  for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/", "127.0.0.1:7538", ""}) {
    SCOPED_TRACE(url);
    WebRequestPtr r = Web::Post(url, WebForm(), owner);
    // One frame is enough and no wait is needed, since the address is turned down before anything
    // is sent.
    runner.Frame();
    ASSERT_TRUE(r->finished());
    EXPECT_EQ(r->result().error, "not an http or https address");
  }
}

TEST_F(WebTest, FileReadsStayInsideTheDataFolder) {
  TempFolder data, elsewhere;
  DataFolder::SetOverride(data.path());
  std::filesystem::create_directories(data.path() + "/Resources");
  TempFolder::Write(data.File("Resources/a b.txt"), "cached");
  TempFolder::Write(elsewhere.File("secret.txt"), "secret");
  // By its path the link lies inside the data folder, but its target does not. A check on the text
  // of the path alone would let it through, so the resolved file has to be judged.
  std::filesystem::create_symlink(elsewhere.File("secret.txt"), data.File("Resources/link.txt"));
  struct Case {
    std::string url;
    std::string body, error;
  };
  // The address is decoded before use: %20 finds the file with a space in its name, and %00 is
  // refused since a path cannot hold a zero byte. The row with "../../" climbs out of Resources
  // and the data folder to the other temporary folder, which relies on both having the same
  // parent.
  const Case cases[] = {
      {"file://" + data.path() + "/Resources/a%20b.txt", "cached", ""},
      {"file://" + data.path() + "/Resources/missing.txt", "", "no such file"},
      {"file://" + data.path() + "/Resources/../../" +
           std::filesystem::path(elsewhere.path()).filename().string() + "/secret.txt",
       "", "file outside the data folder"},
      {"file://" + data.path() + "/Resources/link.txt", "", "file outside the data folder"},
      {"file://" + elsewhere.File("secret.txt"), "", "file outside the data folder"},
      {"file://" + data.path() + "/Resources/a%00b.txt", "", "not a file address"},
      {"file://" + data.path(), "", "file outside the data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebRequestPtr r = Web::Get(c.url, owner);
    runner.Frame();
    ASSERT_TRUE(r->finished());
    EXPECT_EQ(r->result().body, c.body);
    EXPECT_EQ(r->result().error, c.error);
  }
  // A file is never posted to.
  WebRequestPtr post = Web::Post("file://" + data.path() + "/Resources/a%20b.txt", {}, owner);
  runner.Frame();
  EXPECT_EQ(post->result().error, "not an http or https address");
}

TEST_F(WebTest, ARequestWhoseOwnerIsDestroyedIsCancelledAndItsRoutineNeverRuns) {
  ASSERT_GT(server.Start(), 0);
  // Long enough that the reply cannot arrive during the few frames below, so the request can end
  // only by being cancelled.
  server.Delay(2000ms);
  WebRequestPtr r = Web::Post(server.Url("/"), WebForm(), owner);
  bool ran = false;
  Web::Await(*owner, "reply", r, [&](const WebResult&) { ran = true; });
  owner->gameObject().Destroy();
  runner.Frame();  // the object goes at the end of this frame
  runner.Frame();  // and the request with it
  EXPECT_TRUE(r->finished());
  EXPECT_TRUE(r->result().cancelled);
  EXPECT_EQ(Web::InFlight(), 0u);
  // Further frames give a routine that was wrongly kept the chance to run before the flag is
  // checked.
  runner.Frames(3);
  EXPECT_FALSE(ran);
}

TEST_F(WebTest, AFrameNeverWaitsForTheNetwork) {
  ASSERT_GT(server.Start(), 0);
  server.Delay(1500ms);
  WebRequestPtr r = Web::Post(server.Url("/"), WebForm(), owner);
  const auto start = std::chrono::steady_clock::now();
  // Had a single frame waited for the reply, the thirty would take at least the 1500 ms of the
  // delay, well over the bound of 1000 ms checked below.
  runner.Frames(30);
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r->finished());
  EXPECT_LT(spent, 1000ms) << "thirty frames took as long as the reply";
}

TEST_F(WebTest, AtQuitTheUploadStillGoesOutButTheQuitWaitsAtMostOneAndAHalfSeconds) {
  ASSERT_GT(server.Start(), 0);
  server.Delay(200ms);
  Web::Post(server.Url("/quick"), WebForm(), owner);
  runner.Frame();
  // The reply is due within the time a quit may wait, so this call returns after it has come and
  // nothing is left on the wire.
  scene.ApplicationQuit();
  EXPECT_EQ(Web::OnWire(), 0u) << "the quit waited for the reply";
  ASSERT_EQ(server.seen().size(), 1u);

  server.Delay(5000ms);
  Web::Post(server.Url("/slow"), WebForm(), owner);
  const auto start = std::chrono::steady_clock::now();
  // No frame runs between the post and the quit, so a request made at the last moment has to go
  // out too. The lower bound shows that the quit did wait; the upper one leaves room for a slow
  // machine yet stays below the 5 s delay.
  scene.ApplicationQuit();
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_GE(spent, 1400ms);
  EXPECT_LT(spent, 3000ms);
  EXPECT_EQ(server.seen().size(), 2u) << "the request reached the server";
}

TEST_F(WebTest, TheLogListsEachRequestWithItsFormStatusAndOutcome) {
  ASSERT_GT(server.Start(), 0);
  WebForm form;
  form.Add("synctype", "branddata");
  WebRequestPtr r = Web::Post(server.Url("/"), form, owner);
  nlohmann::json first = Web::TakeLog();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]["outcome"], "in flight");
  EXPECT_EQ(first[0]["form"], nlohmann::json::parse(R"([["synctype","branddata"]])"));
  RunUntilFinished(r);
  // Taking the log empties it, but a request taken while in flight is listed again once its
  // outcome is known. With nothing new since, the third take is empty.
  nlohmann::json second = Web::TakeLog();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["outcome"], "ok");
  EXPECT_EQ(second[0]["status"], 200);
  EXPECT_EQ(Web::TakeLog().size(), 0u);
}

TEST_F(WebTest, AReplayAnswersFromTheRecordingInItsFrameWithoutTheNetwork) {
  WebReply reply;
  reply.frame = 5;
  reply.method = "POST";
  reply.url = "http://127.0.0.1:9/";  // the discard port: nothing answers there
  reply.result.status = 200;
  reply.result.body = "{}";
  WebReply back;
  // The reply goes through its JSON form and back, so the replay below works on what a stored
  // recording would give.
  ASSERT_TRUE(WebReply::FromJson(reply.ToJson(), back));
  WebReply next = back;
  next.method = "GET";
  next.url = "http://127.0.0.1:9/next";
  Web::SetReplay({back, next});
  WebRequestPtr r = Web::Post(reply.url, WebForm(), owner);
  EXPECT_EQ(Web::OnWire(), 0u);
  while (Clock::Frame() < 4) runner.Frame();
  // The recorded reply belongs to frame 5, so it is held back through frame 4 even though it is at
  // hand from the start.
  EXPECT_FALSE(r->finished());
  runner.Frame();
  ASSERT_TRUE(r->finished());
  EXPECT_EQ(r->result().body, "{}");

  // A request that is not the recording's next fails at once.
  WebRequestPtr other = Web::Get("http://127.0.0.1:9/other", owner);
  runner.Frame();
  EXPECT_EQ(other->result().error, "not in the recording");

  // One past the last reply was still out when the recording ended, and stays out.
  EXPECT_TRUE(Web::Get(next.url, owner));
  // This request stays open only if the one before it took the last recorded reply; otherwise it
  // would fail as "not in the recording". It is also the one request still counted as on the wire.
  WebRequestPtr late = Web::Get("http://127.0.0.1:9/late", owner);
  for (int i = 0; i < 20; ++i) runner.Frame();
  EXPECT_FALSE(late->finished());
  EXPECT_EQ(Web::OnWire(), 1u);
}

}  // namespace
