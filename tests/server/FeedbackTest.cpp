/*
 * Checks feedback from the form page through the store to the printed list. The fixture hands
 * requests straight to the routes table, without a socket, and then reads the store to see what
 * was kept. Messages are checked for length, content and encoding, and counted per client address,
 * before they are stored. The last two tests cover the printing: one on entries made by hand, one
 * by running the server program on a folder filled beforehand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "common/TempFolder.h"
#include "server/Feedback.h"

namespace server {
namespace {

// The feedback page's two routes on their own routes table, over a store in a fresh folder.
class FeedbackPage : public ::testing::Test {
 protected:
  FeedbackPage() : store(FeedbackFile(folder.path())), limit(kFeedbackPerMinute, kFeedbackBurst) {
    // The address is taken from the request itself, so a test picks its rate limit bucket by the
    // client it passes to Post.
    AddFeedbackRoutes(routes, store, limit, [](const HttpRequest& r) { return r.client; });
  }

  HttpReply Post(const std::string& body, const std::string& client = "127.0.0.5") {
    HttpRequest request;
    request.method = "POST";
    request.path = "/feedback";
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.body = body;
    request.client = client;
    return routes.Answer(request);
  }
  HttpReply Get(const std::string& query) {
    HttpRequest request;
    request.method = "GET";
    request.path = "/feedback";
    request.query = query;
    return routes.Answer(request);
  }

  // The order of these members matters: the store opens its file in the folder, so the folder has
  // to be made first and destroyed last.
  TempFolder folder{"pairlink-feedback"};
  FeedbackStore store;
  RateLimit limit;
  HttpRoutes routes;
};

TEST_F(FeedbackPage, TheFormCarriesTheGamesFieldsAndNothingUnchecked) {
  // The tag as the game makes it from its key: 16 hex digits.
  HttpReply page = Get("tag=3eb1bd439947eb76&version=1.4.0&screen=480x800");
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<form method=\"post\" action=\"/feedback\">"), std::string::npos);
  EXPECT_NE(page.body.find("name=\"tag\" value=\"3eb1bd439947eb76\""), std::string::npos);
  EXPECT_NE(page.body.find("name=\"version\" value=\"1.4.0\""), std::string::npos);
  EXPECT_NE(page.body.find("name=\"screen\" value=\"480x800\""), std::string::npos);
  EXPECT_NE(page.body.find("maxlength=\"2000\""), std::string::npos);
  // A field with anything but letters, digits and ".-_" is left out, never echoed.
  HttpReply odd = Get("tag=%22%3E%3Cscript%3E&version=1");
  // The tag decodes to a quote and angle brackets around the word script, which would end the
  // value attribute early and start a new element.
  EXPECT_EQ(odd.body.find("script"), std::string::npos);
  // The field itself stays in the form, with an empty value.
  EXPECT_NE(odd.body.find("name=\"tag\" value=\"\""), std::string::npos);
}

TEST_F(FeedbackPage, AMessageIsStoredWithTheGamesFieldsAndNeverShownBack) {
  HttpReply reply = Post(
      "message=The+hammer+is+great%21%0ABut+slow.&tag=3eb1bd439947eb76&version=1.4.0&"
      "screen=1080x2340");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body.find("hammer"), std::string::npos) << "the message is echoed";
  const auto entries = store.Newest(5);
  ASSERT_EQ(entries.size(), 1u);
  // Form decoding turns each plus into a space, %21 into an exclamation mark and %0A into a line
  // end, which is stored as a real one.
  EXPECT_EQ(entries[0].message, "The hammer is great!\nBut slow.");
  EXPECT_EQ(entries[0].tag, "3eb1bd439947eb76");
  EXPECT_EQ(entries[0].version, "1.4.0");
  EXPECT_EQ(entries[0].screen, "1080x2340");
  EXPECT_GT(entries[0].at, 0);
  // Nor does the form page show what others sent.
  EXPECT_EQ(Get("").body.find("hammer"), std::string::npos);
}

TEST_F(FeedbackPage, RefusedMessagesStoreNothing) {
  const std::string exact(kMaxFeedbackChars, 'a');
  std::string wide;  // 2,000 characters of two bytes each, escaped
  // Six bytes of body for two bytes of text: 12,000 escaped bytes decode to 4,000, and the message
  // still passes because the limit counts characters, not bytes.
  for (size_t i = 0; i < kMaxFeedbackChars; ++i) wide += "%C3%A9";
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"2,000 characters", "message=" + exact, 200},
      {"2,000 two-byte characters", "message=" + wide, 200},
      {"2,001 characters", "message=" + exact + "a", 413},
      {"empty", "message=", 400},
      {"only spaces", "message=+++%0A", 400},
      {"no message", "tag=ab12", 400},
      {"not UTF-8", "message=%FF%FE", 400},
      {"not a form", "message=%zz", 400},
  };
  size_t stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The address ends in the first character of the case's name, which spreads the eight posts
    // over four buckets with at most three in each. From a single address the rate limit could
    // answer 429 in place of the expected status. Mind this when adding a case.
    EXPECT_EQ(Post(c.body, std::string("127.0.1.") + c.name[0]).status, c.status);
    // Adds one for an accepted case, so the count checked next shows at once which refused message
    // was stored.
    stored += c.status == 200;
    EXPECT_EQ(store.Newest(100).size(), stored);
  }
}

TEST_F(FeedbackPage, EachClientAddressIsRateLimited) {
  for (int i = 0; i < kFeedbackBurst; ++i) EXPECT_EQ(Post("message=hi").status, 200) << i;
  HttpReply refused = Post("message=hi");
  EXPECT_EQ(refused.status, 429);
  // The refused message is not in the store: its 429 came without saving it.
  EXPECT_EQ(store.Newest(100).size(), static_cast<size_t>(kFeedbackBurst));
  EXPECT_EQ(Post("message=hi", "127.0.0.6").status, 200) << "another address is limited apart";
}

TEST(FeedbackPrint, NewestFirstWithControlCharactersShownAsQuestionMarks) {
  std::ostringstream out;
  // The first message holds an escape character and U+009B, which a terminal can take as the start
  // of a control sequence. Its text is split after \x9B because a hex escape takes in the hex
  // digits that follow it, and the 1 would become part of it.
  PrintFeedback(out, {{2, 0,
                       "two\x1b[2Jx\xC2\x9B"
                       "1m",
                       "", "1.4", "480x800"},
                      {1, 0, "one\nline", "t", "", ""}});
  const std::string text = out.str();
  EXPECT_LT(text.find("#2"), text.find("#1"));
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos);
  // One question mark stands for a whole character: the two bytes of U+009B give one, not two.
  EXPECT_NE(text.find("two?[2Jx?1m"), std::string::npos) << text;
  // Later lines of a message are indented, so they cannot pass for the start of another entry.
  EXPECT_NE(text.find("one\n  line"), std::string::npos);
  EXPECT_NE(text.find("1970-01-01 00:00:00 UTC"), std::string::npos);
}

// pairlink-server --feedback prints what its data folder holds, newest first, and stops.
TEST(FeedbackProgram, PrintsTheNewestMessagesOfItsDataFolder) {
  const char* bin = std::getenv("PAIRLINK_SERVER_BIN");
  if (!bin) GTEST_SKIP() << "PAIRLINK_SERVER_BIN is not set";
  TempFolder folder{"pairlink-feedback"};
  {
    // The block ends this store's life before the program opens the same folder.
    FeedbackStore store(FeedbackFile(folder.path()));
    // With 20 shown, 23 are stored, so messages 1 to 3 fall off the end of the list.
    for (int i = 1; i <= kFeedbackShown + 3; ++i)
      store.Add({0, 1000, "message " + std::to_string(i), "", "1.4", "480x800"});
  }
  const std::string command = std::string(bin) + " --data-dir " + folder.path() + " --feedback";
  // With pclose as its deleter, the pipe is closed and the child waited for even if the test
  // leaves early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string text;
  char buffer[4096];
  // Reads to the end of the output before closing, since closing early could break off a program
  // that is still writing.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  // release hands the pipe over so that it is closed once, and the exit status can be checked.
  EXPECT_EQ(pclose(pipe.release()), 0);
  EXPECT_NE(text.find("message 23"), std::string::npos) << text;
  EXPECT_LT(text.find("message 23"), text.find("message 22"));
  // 3 is the newest message left out and 4 the oldest one kept, so both sides of the cut are
  // checked.
  EXPECT_EQ(text.find("message 3\n"), std::string::npos) << "older than the newest 20";
  EXPECT_NE(text.find("message 4\n"), std::string::npos);
}

}  // namespace
}  // namespace server
