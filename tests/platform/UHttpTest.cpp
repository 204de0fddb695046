/*
 * These tests drive UHttp at two levels. The first groups call its static name and address rules,
 * and the picture decoder, directly with fixed inputs. The fixture tests then let loaders read
 * from a real server process, and check the events sent, the addresses requested and the files
 * left in the cache folder. A read there starts with Loader(), which hooks up listeners, and is
 * carried through by Settle(), which runs frames until the web layer is idle. The request log is
 * emptied by each look at it, so the order of those looks decides which read they count.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/ServerProcess.h"
#include "common/TempFolder.h"
#include "data/SavedDataFixture.h"
#include "engine/core/Scene.h"
#include "engine/driver/HeadlessRunner.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Png.h"
#include "engine/store/DataFolder.h"
#include "engine/web/Web.h"
#include "events/TxtEvent.h"
#include "platform/UHttp.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string PngBytes(int w, int h) {
  // Four bytes for each pixel, all 200. The cast comes first so that the whole product is computed
  // in size_t rather than int.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 200);
  std::vector<uint8_t> png = engine::Png::Encode(w, h, rgba);
  return {png.begin(), png.end()};
}

// pairlink-server on a loopback address of its own, serving pictures on port 7539 from a
// content folder the test fills.
class PictureServer {
 public:
  bool Start(const std::string& folder) {
    // The config has to be on disk before the process starts, because its path is passed on the
    // command line.
    TempFolder::Write(folder + "/config.json", R"({"appId":26,"version":1})");
    return process_.Start(folder,
                          {"--port", "0", "--picture-port", "7539", "--data-dir", folder,
                           "--config", folder + "/config.json", "--content", folder + "/content"},
                          7539, "/images/icon/none.png");
  }
  // The server would wait out the keep-alive of the game's open connection; nothing of its own
  // needs saving here.
  void Stop() { process_.Stop(SIGKILL); }
  // The result ends in a slash, so callers append a relative path directly, as in Icons().
  std::string Base() const { return "http://" + process_.host() + ":7539/"; }

 private:
  ServerProcess process_;
};

// Every test gets a new fixture object and so its own temporary folder, with the server's files
// under "server" and the game's data under "data". What the server serves can therefore not be
// mistaken for what the loader cached.
class UHttpTest : public SavedDataFixture {
 protected:
  void SetUp() override {
    SavedDataFixture::SetUp();
    engine::Web::Install(scene);
    engine::DataFolder::SetOverride(dir.File("data"));
    fs::create_directories(dir.File("server/content/images/icon"));
    fs::create_directories(dir.File("server/content/GameConfig/tessaro"));
    // sun.png is the good picture. page.png has a picture's name but holds HTML, and huge.png is a
    // real PNG one pixel wider than the decoder's limit of 2048, so both arrive over the network
    // and fail only at decoding.
    TempFolder::Write(dir.File("server/content/images/icon/sun.png"), PngBytes(8, 6));
    TempFolder::Write(dir.File("server/content/images/icon/page.png"), "<html>not found</html>");
    TempFolder::Write(dir.File("server/content/images/icon/huge.png"), PngBytes(2049, 1));
    TempFolder::Write(dir.File("server/content/GameConfig/tessaro/notes.txt"), "hello");
  }
  void TearDown() override {
    // The scene goes first, while the web layer and the vectors that the listeners write to still
    // exist. Clear and Stop also run here after tests that already called them, and Stop after
    // tests that started no server, so both have to put up with that.
    scene.Clear();
    engine::Web::Reset();
    server.Stop();
    engine::DataFolder::Reset();
    SavedDataFixture::TearDown();
  }
  void StartServer() {
    if (!std::getenv("PAIRLINK_SERVER_BIN")) GTEST_SKIP() << "PAIRLINK_SERVER_BIN is not set";
    ASSERT_TRUE(server.Start(dir.File("server")))
        << TempFolder::Read(dir.File("server/server.log"));
    // Reads without a base address now go to the local server too: "notes.txt" becomes Base() +
    // "GameConfig/tessaro/notes.txt", which matches the folder made in SetUp.
    GameData::ImageServiceHost = server.Base();
    GameData::TxtServiceHost = server.Base();
  }
  // Each call adds another loader to the same scene, and all of them report into the shared events
  // and texts. A test that reads twice has to clear these in between to tell the results apart.
  UHttp* Loader() {
    UHttp* http = scene.Create("UHttp")->AddComponent<UHttp>();
    http->addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                           EventHandlerFunction::Free("ok", [this] { events.push_back("ok"); }));
    http->addEventListener(UHttp::EVENT_HTTP_ERROR, EventHandlerFunction::Free("error", [this] {
                             events.push_back("error");
                           }));
    http->addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                           DataEventHandlerFunction::Free("txt", [this](CEvent& e) {
                             if (auto* t = e.dataAs<TxtEvent>()) texts.push_back(t->txt);
                           }));
    return http;
  }
  // Frames until no request is in flight (at most 15 s of wall-clock time: a loaded machine runs
  // the server slowly).
  void Settle() {
    // Frames run before the first check and after the last one, so a read answered without any
    // request, as from the cache, is settled in the same way. When time runs out the loop ends and
    // the final expectation fails, instead of the test hanging.
    const auto end = std::chrono::steady_clock::now() + 15s;
    runner.Frame();
    while (engine::Web::InFlight() > 0 && std::chrono::steady_clock::now() < end) {
      engine::Web::Wait(20);
      runner.Frame();
    }
    runner.Frame();
    EXPECT_EQ(engine::Web::InFlight(), 0u);
  }
  // The http(s) addresses requested since the last call.
  static std::vector<std::string> NetworkUrls() {
    std::vector<std::string> urls;
    for (const auto& entry : engine::Web::TakeLog()) {
      std::string url = entry.value("url", "");
      // rfind with position 0 is a prefix test. An entry without a "url" yields an empty string
      // and is dropped, as are addresses of other schemes.
      if (url.rfind("http", 0) == 0) urls.push_back(url);
    }
    return urls;
  }
  std::string Cached(const std::string& name) const { return UHttp::GetLocalDataPath() + name; }
  std::string Icons() const { return server.Base() + "images/icon/"; }

  // Members are destroyed in reverse order, so the runner goes before the scene it refers to, and
  // the folder goes last, after the server that uses it.
  TempFolder dir;
  engine::Scene scene;
  engine::HeadlessRunner runner{scene};
  PictureServer server;
  std::vector<std::string> events, texts;
};

TEST(UHttpNames, GetFileNameCases) {
  struct Case {
    std::string name;
    int type;
    std::optional<std::string> expected;
  };
  // Type 2 keeps what follows the last slash, which may be empty. Type 1 cuts at the last dot
  // only, so "icon.big.png" gives "icon.big". Another type gives no value at all, which differs
  // from an empty name.
  const std::vector<Case> cases = {
      {"http://a/b/c/notes.txt", 2, "notes.txt"},
      {"notes.txt", 2, "notes.txt"},
      {"http://a/b/", 2, ""},
      {"icon.big.png", 1, "icon.big"},
      {"icon", 1, "icon"},
      {"icon.png", 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + std::to_string(c.type));
    EXPECT_EQ(UHttp::GetFileName(c.name, c.type), c.expected);
  }
}

TEST(UHttpNames, OnlyPlainNamesAreCacheNames) {
  // A cache name must be one path component: not empty, no dot folders, no slash of either kind
  // and no control characters. The length limit is tested on both sides, with 255 accepted below
  // and 256 refused here.
  for (const std::string& bad :
       {std::string(), std::string("."), std::string(".."), std::string("a/b.png"),
        std::string("..\\b.png"), std::string("a\nb.png"), std::string("a\x7f.png"),
        std::string(256, 'x')}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(UHttp::IsPlainName(bad));
  }
  for (const std::string& good :
       {std::string("sun.png"), std::string("a b%.png"), std::string(255, 'x')}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(UHttp::IsPlainName(good));
  }
}

TEST(UHttpNames, UrlRules) {
  GameData::ImageServiceHost = "http://pics.test/";
  GameData::TxtServiceHost = "http://texts.test/";
  EXPECT_EQ(UHttp::PictureUrl(std::string("http://h/images/icon/"), "sun.png"),
            "http://h/images/icon/sun.png");
  // With a base address the name is escaped as a single segment. The slash becomes %2F, so "../"
  // cannot climb out of the base folder, and "?" and "#" cannot begin a query or a fragment.
  EXPECT_EQ(UHttp::PictureUrl(std::string("http://h/i/"), "../a b?x#.png"),
            "http://h/i/..%2Fa%20b%3Fx%23.png");
  // Without a base, a name that is already a full address is used unchanged, while a plain name is
  // put under the service host and its folder.
  EXPECT_EQ(UHttp::PictureUrl(std::nullopt, "http://other/x.png"), "http://other/x.png");
  EXPECT_EQ(UHttp::PictureUrl(std::nullopt, "sun.png"),
            "http://pics.test/GameImages/tessaro/sun.png");
  EXPECT_EQ(UHttp::TextUrl(std::nullopt, "notes.txt"),
            "http://texts.test/GameConfig/tessaro/notes.txt");
  EXPECT_EQ(UHttp::TextUrl(std::string("http://h/t/"), "n.txt"), "http://h/t/n.txt");
}

TEST(UHttpPictures, DecodeRefusesWhatIsNoPictureOrTooBig) {
  // The limit of 2048 holds for each side separately, so one pixel more in either width or height
  // is refused, however small the area.
  EXPECT_TRUE(engine::DecodePicture(PngBytes(2048, 1)));
  EXPECT_FALSE(engine::DecodePicture(PngBytes(2049, 1)));
  EXPECT_FALSE(engine::DecodePicture(PngBytes(1, 2049)));
  EXPECT_FALSE(engine::DecodePicture("<html>not found</html>"));
  // A PNG's signature and header chunk take 33 bytes, so 40 bytes still hold the size but not the
  // complete pixel data.
  EXPECT_FALSE(engine::DecodePicture(PngBytes(8, 8).substr(0, 40))) << "a cut file";
  EXPECT_FALSE(engine::DecodePicture("BM" + std::string(100, '\0'))) << "a BMP is not taken";
  engine::PictureLimits small;
  // Any PNG is longer than 10 bytes, so this otherwise valid picture is refused for its byte count
  // alone.
  small.maxBytes = 10;
  EXPECT_FALSE(engine::DecodePicture(PngBytes(8, 8), small));
  auto t = engine::DecodePicture(PngBytes(8, 6));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 8);
  EXPECT_EQ(t->height, 6);
}

TEST_F(UHttpTest, TheFirstReadDownloadsAndCachesTheNextNeverTouchesTheNetwork) {
  StartServer();
  UHttp* first = Loader();
  first->Read("sun.png", UHttp::image, true, false, Icons());
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  ASSERT_TRUE(first->GetTexture());
  EXPECT_EQ(first->GetTexture()->width, 8);
  // This look also empties the log, so the check after the second read sees only later requests.
  EXPECT_EQ(NetworkUrls(), std::vector<std::string>{Icons() + "sun.png"});
  ASSERT_TRUE(fs::is_regular_file(Cached("sun.png")));
  EXPECT_TRUE(engine::ReadPictureFile(Cached("sun.png")));

  // The server is gone: a new loader, and a new scene as in a later run, read the cache.
  server.Stop();
  scene.Clear();
  events.clear();
  engine::Scene later;
  engine::HeadlessRunner laterRunner{later};
  engine::Web::Install(later);
  // Loader() would add to the fixture's scene, so this one is built and given its listener by
  // hand.
  UHttp* second = later.Create("UHttp")->AddComponent<UHttp>();
  second->addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                           EventHandlerFunction::Free("ok", [this] { events.push_back("ok"); }));
  second->Read("sun.png", UHttp::image, true, false, Icons());
  for (int i = 0; i < 3; ++i) laterRunner.Frame();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  ASSERT_TRUE(second->GetTexture());
  EXPECT_EQ(second->GetTexture()->height, 6);
  EXPECT_TRUE(NetworkUrls().empty());
  // TearDown clears only the fixture's scene, and this local one is gone by then.
  later.Clear();
}

TEST_F(UHttpTest, TheCacheOfADataFolderGivenRelativeIsRead) {
  // The old path is stored by the member initialiser before the constructor body changes it. The
  // destructor restores it at the end of the test body, so the process has left the temporary
  // folder before that is removed.
  struct Within {
    fs::path before = fs::current_path();
    explicit Within(const std::string& folder) { fs::current_path(folder); }
    ~Within() { fs::current_path(before); }
  } within(dir.path());
  engine::DataFolder::SetOverride("relative/data");
  fs::create_directories(dir.File("relative/data/Resources"));
  TempFolder::Write(dir.File("relative/data/Resources/sun.png"), PngBytes(8, 6));
  UHttp* http = Loader();
  // No server is started in this test, so only the cache can supply the picture, and an attempt to
  // use the network would show up in the log.
  http->Read("sun.png", UHttp::image, true, false, "http://127.0.0.1:9/images/icon/");
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  ASSERT_TRUE(http->GetTexture()) << "read from the cache";
  EXPECT_EQ(http->GetTexture()->width, 8);
  EXPECT_TRUE(NetworkUrls().empty());
}

TEST_F(UHttpTest, AFailedDownloadLeavesNoFileAndTheNextReadTriesAgain) {
  StartServer();
  struct Case {
    std::string name;
  } cases[] = {{"missing.png"}, {"page.png"}, {"huge.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    UHttp* http = Loader();
    http->Read(c.name, UHttp::image, true, false, Icons());
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"error"});
    EXPECT_FALSE(http->GetTexture());
    EXPECT_FALSE(fs::exists(Cached(c.name)));
    // Called only to empty the log, so that the count of 1 below belongs to the second read alone.
    NetworkUrls();
    http = Loader();
    http->Read(c.name, UHttp::image, true, false, Icons());
    Settle();
    EXPECT_EQ(NetworkUrls().size(), 1u) << "tried the network again";
  }
  // Nothing half-written is left either.
  for (const auto& entry : fs::directory_iterator(UHttp::GetLocalDataPath()))
    ADD_FAILURE() << entry.path();
}

TEST_F(UHttpTest, ADamagedCacheFileIsRemovedAndDownloadedAgain) {
  StartServer();
  fs::create_directories(UHttp::GetLocalDataPath());
  // These bytes are no picture, so the cached file is found but fails to decode, and exactly one
  // request has to follow.
  TempFolder::Write(Cached("sun.png"), "half a pic");
  UHttp* http = Loader();
  http->Read("sun.png", UHttp::image, true, false, Icons());
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  ASSERT_TRUE(http->GetTexture());
  EXPECT_EQ(NetworkUrls().size(), 1u);
  EXPECT_TRUE(engine::ReadPictureFile(Cached("sun.png"))) << "the cache holds the good picture";
}

TEST_F(UHttpTest, ANameThatIsNoPlainFileNameIsDownloadedButNeverCached) {
  StartServer();
  // A file the cache must not be read from, one folder above it.
  fs::create_directories(UHttp::GetLocalDataPath());
  // Seen from the cache folder, "../sun.png" is this file. Reading it would give "ok" instead of
  // "error", and writing to it would change the 3 by 3 picture compared at the end.
  TempFolder::Write(engine::DataFolder::Path() + "/sun.png", PngBytes(3, 3));
  UHttp* http = Loader();
  http->Read("../sun.png", UHttp::image, true, false, Icons());
  Settle();
  // The server refuses the escaped name, and nothing outside the cache was read or written.
  EXPECT_EQ(events, std::vector<std::string>{"error"});
  EXPECT_EQ(NetworkUrls(), std::vector<std::string>{Icons() + "..%2Fsun.png"});
  EXPECT_EQ(TempFolder::Read(engine::DataFolder::Path() + "/sun.png"), PngBytes(3, 3));
}

TEST_F(UHttpTest, ATextGoesToTheCacheWithALineEndAndIsReadBack) {
  StartServer();
  UHttp* http = Loader();
  http->Read("notes.txt", UHttp::json, false, false, server.Base() + "GameConfig/tessaro/");
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  // After a download the event carries an empty text; the content is only in the cache file, where
  // "hello" has become "hello\n". The second read, served from that file, delivers the text in its
  // event.
  EXPECT_EQ(texts, std::vector<std::string>{""});
  EXPECT_EQ(TempFolder::Read(Cached("notes.txt")), "hello\n");
  events.clear();
  texts.clear();
  server.Stop();
  Loader()->Read("notes.txt", UHttp::json, false, false);
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  EXPECT_EQ(texts, std::vector<std::string>{"hello\n"});
}

TEST_F(UHttpTest, ATextWhoseCacheFileCannotBeWrittenIsAnError) {
  StartServer();
  // A file where the cache folder should be: the text arrives but cannot be kept.
  fs::create_directories(engine::DataFolder::Path());
  // With a plain file at this path the cache folder cannot be created, so storing the text fails.
  TempFolder::Write(engine::DataFolder::Path() + "/Resources", "");
  Loader()->Read("notes.txt", UHttp::json, false, false, server.Base() + "GameConfig/tessaro/");
  Settle();
  EXPECT_EQ(events, std::vector<std::string>{"error"});
  EXPECT_TRUE(texts.empty());
}

TEST_F(UHttpTest, MismatchedTypesStartNothing) {
  // The type has to agree with the first flag: pictures are downloaded with true and texts with
  // false. A mismatch sends neither "ok" nor "error", so a caller waiting for an event would get
  // none. The raw log is checked here, which covers requests of every scheme.
  Loader()->Read("sun.png", UHttp::json, true, false, std::string("http://127.0.0.1:9/"));
  Loader()->Read("sun.png", UHttp::image, false, false, std::string("http://127.0.0.1:9/"));
  Settle();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(engine::Web::TakeLog().empty());
}

TEST_F(UHttpTest, APackedPictureThatIsNotThereIsSuccessWithNoPicture) {
  UHttp* http = Loader();
  // No frame runs before the check, so the event is sent from within Read itself and listeners
  // must be added beforehand. "ok" does not promise a texture here.
  http->Read("no-such-picture.png", UHttp::image, false, true);
  EXPECT_EQ(events, std::vector<std::string>{"ok"});
  EXPECT_FALSE(http->GetTexture());
}

TEST_F(UHttpTest, ADisposedLoaderSendsNoEvent) {
  StartServer();
  UHttp* http = Loader();
  http->Read("sun.png", UHttp::image, true, false, Icons());
  // Disposed before any frame has run. The request count must still fall to zero in Settle, yet no
  // event is sent and no file is cached.
  http->Dispose();
  Settle();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(fs::exists(Cached("sun.png")));
}

}  // namespace
