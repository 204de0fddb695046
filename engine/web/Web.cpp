/*
 * Runs web requests beside the frame loop. Start makes a request and its transfer and puts the
 * transfer on the active list. Transfers gathers what has arrived, from libcurl or, in a page,
 * from the browser's fetch, and Pump later hands it over through Finish, which sets the result,
 * logs the request and tells the observer. File reads, refusals and replayed replies take the same
 * path, so a request is not finished when Start returns, even if its reply is already known. The
 * list, the limits, the log and the replay live in one shared State.
 */
#include "engine/web/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Async.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/store/DataFolder.h"
#include "engine/web/WebUrl.h"

namespace engine {
namespace {

// libcurl is opened at run time, not linked: it and the TLS, Kerberos and LDAP libraries under it
// took about 10 ms of every start before main. Web::LoadAhead opens it on a thread while the
// window opens; a request that comes first opens it there and then.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// The members take their types from curl's header through decltype, which does not refer to the
// functions themselves, so nothing has to be linked. Check error before calling through them.
struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  std::string error;  // empty when every function was found
};

// The pointers are used long after lib has gone out of scope, so the library has to stay loaded
// beyond the life of that object.
CurlLibrary OpenCurl() {
  CurlLibrary c;
  SharedLibrary lib(kCurlLibrary);
  lib.Find(c.global_init, "curl_global_init");
  lib.Find(c.multi_init, "curl_multi_init");
  lib.Find(c.multi_cleanup, "curl_multi_cleanup");
  lib.Find(c.multi_add_handle, "curl_multi_add_handle");
  lib.Find(c.multi_remove_handle, "curl_multi_remove_handle");
  lib.Find(c.multi_perform, "curl_multi_perform");
  lib.Find(c.multi_info_read, "curl_multi_info_read");
  lib.Find(c.multi_poll, "curl_multi_poll");
  lib.Find(c.easy_init, "curl_easy_init");
  lib.Find(c.easy_cleanup, "curl_easy_cleanup");
  lib.Find(c.easy_setopt, "curl_easy_setopt");
  lib.Find(c.easy_getinfo, "curl_easy_getinfo");
  lib.Find(c.easy_strerror, "curl_easy_strerror");
  // Read after the last lookup, so that it can tell of a failure in any of them.
  c.error = lib.error();
  return c;
}

// Used from the main thread only; the loading itself may run on another. Never destroyed: the
// last transfers are cleaned up late at exit.
std::shared_future<CurlLibrary>& CurlLoading() {
  static auto* loading = new std::shared_future<CurlLibrary>();
  return *loading;
}

// Without an earlier LoadAhead the deferred task runs OpenCurl on this thread inside get(); with
// one, get() waits until the loading thread is done. Later calls return the same stored object, so
// references to it stay good.
const CurlLibrary& Curl() {
  std::shared_future<CurlLibrary>& loading = CurlLoading();
  if (!loading.valid()) loading = std::async(std::launch::deferred, OpenCurl).share();
  const CurlLibrary& c = loading.get();
  static bool said = false;
  if (!c.error.empty() && !said) {
    said = true;
    Log::Write("web: no requests can be made: " + c.error);
  }
  return c;
}

// One request on its way from Start to Finish. It is held by pointer and must not change address:
// curl keeps raw pointers to the transfer itself, its payload and its errorText while the handle
// lives.
struct Transfer {
  WebRequestPtr request;
  CURL* easy = nullptr;
  std::string payload;
  size_t cap = 0;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
  WebResult incoming;
  bool collected = false;  // the reply is in; it is handed over at the next Pump
  int64_t dueFrame = 0;    // a replayed reply is handed over in this frame
  int fetch = 0;           // in a page: the browser's fetch of this transfer
};

#ifdef __EMSCRIPTEN__
// In a page the browser's fetch does the transfers (engine/platform/web/library.js).
extern "C" {
int pairlink_fetch_start(const char* method, const char* url, const char* body, int bodySize,
                         int cap, int timeoutMs);
int pairlink_fetch_done(int fetch);  // 0 while in flight
int pairlink_fetch_status(int fetch);
int pairlink_fetch_size(int fetch);
void pairlink_fetch_take(int fetch, char* into, char* error, int errorSize);
void pairlink_fetch_abort(int fetch);
}
#endif

// What the functions below share. Transfers stay in active after their reply is in, until Finish
// takes them over.
struct State {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> active;  // in the order they started
  bool replaying = false;
  std::vector<WebReply> replay;
  size_t replayNext = 0;
  std::function<void(const WebRequest&)> observer;
  // A request is entered when it starts and again when it finishes, so one that TakeLog reported
  // as in flight comes up again with its outcome.
  std::vector<WebRequestPtr> log;
  WebLimits limits;
  uint64_t nextId = 1;

  // The easy handles have to leave the multi handle before that is cleaned up.
  ~State() {
    for (auto& t : active) Drop(*t);
    if (multi) Curl().multi_cleanup(multi);
  }
  // Ends the network side of a transfer and keeps what was received. May be called repeatedly, as
  // the handles are cleared: Collect drops a transfer when its reply is in, and Finish does so
  // again.
  void Drop(Transfer& t) {
#ifdef __EMSCRIPTEN__
    if (t.fetch) pairlink_fetch_abort(t.fetch);
    t.fetch = 0;
#endif
    if (!t.easy) return;
    Curl().multi_remove_handle(multi, t.easy);
    Curl().easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  // Made on first use, so a run without web requests sets up no multi handle. The caller must have
  // found Curl().error empty.
  CURLM* Multi() {
    if (!multi) {
      Curl().global_init(CURL_GLOBAL_DEFAULT);
      // A peer that closes early must not kill the game through a write to its socket.
      std::signal(SIGPIPE, SIG_IGN);
      multi = Curl().multi_init();
    }
    return multi;
  }
};

const Service<State> g_state;
State& S() { return g_state.get(); }

// Start stores the answer in the transfer, so a later SetLimits does not change the cap of
// requests already under way.
size_t CapFor(WebBody body) {
  return body == WebBody::Picture ? S().limits.pictureCap : S().limits.jsonCap;
}

std::string TooLarge(size_t cap) { return "reply larger than " + std::to_string(cap) + " bytes"; }

// Curl's write callback, called for successive pieces of the body. With a cap of 100, 90 bytes
// held and 20 arriving, 110 is over: nothing is appended, and overCap lets Collect name the size
// as the reason instead of curl's write error.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->incoming.body.size() + n > t->cap) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->incoming.body.append(data, n);
  return n;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file path of a file:// address, percent escapes decoded; none when an escape is broken
// or decodes to a NUL.
std::optional<std::string> FilePath(const std::string& path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    // A bare '?' or '#' ends the path; an escaped one (%3F, %23) is decoded below and stays part
    // of the name.
    if (path[i] == '?' || path[i] == '#') break;
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2 and 0 + 2 >= 2 refuses it, while "%41"
    // has size 3 and passes.
    if (i + 2 >= path.size()) return std::nullopt;
    int hi = HexValue(path[i + 1]), lo = HexValue(path[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    // For "%20" this is 2 * 16 + 0 = 32, a space. The loop's own step passes the '%', the line
    // below the two digits.
    out += char(hi * 16 + lo);
    i += 2;
  }
  return out;
}

// Reads a file of the data folder into the result; anything outside it (through "..", a
// symbolic link or another absolute path) is refused.
void ReadFile(const std::string& url, Transfer& t) {
  namespace fs = std::filesystem;
  std::optional<WebUrl> parsed = WebUrl::Parse(url);
  std::optional<std::string> path = parsed ? FilePath(parsed->path) : std::nullopt;
  if (!path) {
    t.incoming.error = "not a file address";
    return;
  }
  std::error_code ec;
  // Both paths are resolved, symbolic links included, before they are compared, so the test is on
  // where the file really lies. With the root /data, /data/../etc/x becomes /etc/x, which relative
  // to the root is ../etc/x and is refused for its first part.
  fs::path root = fs::weakly_canonical(DataFolder::Path(), ec);
  fs::path file = ec ? fs::path() : fs::weakly_canonical(*path, ec);
  fs::path inside = file.lexically_relative(root);
  // The test for an empty path must come before *inside.begin(), which an empty path does not
  // have. "." is the data folder itself.
  if (ec || root.empty() || inside.empty() || *inside.begin() == ".." || inside == ".") {
    t.incoming.error = "file outside the data folder";
    return;
  }
  // Keeps out folders, and also pipes and devices, where opening or reading could block.
  if (!fs::is_regular_file(file, ec)) {
    t.incoming.error = "no such file";
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  // One byte more than the cap is asked for, which tells a file that just fits from a larger one
  // without reading all of it: with a cap of 100, getting 101 bytes means too large.
  bytes.resize(t.cap + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (in.bad()) {
    t.incoming.error = "cannot read the file";
    return;
  }
  bytes.resize(size_t(in.gcount()));
  if (bytes.size() > t.cap) {
    t.incoming.error = TooLarge(t.cap);
    return;
  }
  t.incoming.body = std::move(bytes);
}

#ifdef __EMSCRIPTEN__
// Answers false when the fetch was not started; 0 stands for no fetch throughout.
bool StartFetch(Transfer& t) {
  const WebRequest& r = *t.request;
  if (r.method() == "POST") t.payload = r.form().Encoded();
  t.fetch = pairlink_fetch_start(r.method().c_str(), r.url().c_str(), t.payload.data(),
                                 int(t.payload.size()), int(t.cap), int(S().limits.totalTimeoutMs));
  return t.fetch != 0;
}

void CollectFetches() {
  for (auto& t : S().active) {
    if (t->collected || !t->fetch || !pairlink_fetch_done(t->fetch)) continue;
    t->incoming.status = pairlink_fetch_status(t->fetch);
    // The buffer gets its full size first, because the take call writes straight into it.
    std::string body(size_t(pairlink_fetch_size(t->fetch)), '\0');
    char error[256] = {};
    pairlink_fetch_take(t->fetch, body.data(), error, sizeof error);
    // The fetch has been taken, so Drop must not abort it any more.
    t->fetch = 0;
    if (error[0]) {
      t->incoming.error = error;
    } else if (body.size() > t->cap) {
      t->incoming.error = TooLarge(t->cap);
    } else if (t->incoming.status >= 400) {
      t->incoming.error = "HTTP " + std::to_string(t->incoming.status);
    }
    if (t->incoming.error.empty()) t->incoming.body = std::move(body);
    t->collected = true;
  }
}
#endif

// Sets up a transfer and queues it; the network work is done by later calls of Transfers. On false
// a handle may already be in t.easy, which the caller releases with Drop.
bool StartCurl(Transfer& t) {
#ifdef __EMSCRIPTEN__
  return StartFetch(t);
#endif
  const WebLimits& l = S().limits;
  const WebRequest& r = *t.request;
  const CurlLibrary& c = Curl();
  if (!c.error.empty()) return false;
  CURL* e = c.easy_init();
  if (!e) return false;
  t.easy = e;
  c.easy_setopt(e, CURLOPT_URL, r.url().c_str());
  // Curl then leaves signals alone, which also means it does not guard against SIGPIPE; Multi sees
  // to that.
  c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  c.easy_setopt(e, CURLOPT_MAXREDIRS, l.redirects);
  c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
  c.easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
  c.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytes);
  c.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
  // Lets curl give up as soon as a reply announces a length over the cap. Receive still counts the
  // bytes, since a reply may announce no length.
  c.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.cap));
  c.easy_setopt(e, CURLOPT_USERAGENT, "pairlink");
  c.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  c.easy_setopt(e, CURLOPT_WRITEFUNCTION, Receive);
  c.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  if (r.method() == "POST") {
    t.payload = r.form().Encoded();
    // POSTFIELDS sends x-www-form-urlencoded; the payload lives as long as the transfer.
    c.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.payload.size()));
    c.easy_setopt(e, CURLOPT_POSTFIELDS, t.payload.c_str());
  }
  // Transfers gets the transfer back from the handle through this pointer.
  c.easy_setopt(e, CURLOPT_PRIVATE, &t);
  return c.multi_add_handle(S().Multi(), e) == CURLM_OK;
}

// Turns curl's outcome into the result. The size comes first, since stopping in Receive also shows
// up as a curl error; an HTTP status of 400 or more counts as an error though the transfer itself
// went well.
void Collect(Transfer& t, CURLcode code) {
  long status = 0;
  Curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.incoming.status = status;
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    t.incoming.error = TooLarge(t.cap);
  } else if (code != CURLE_OK) {
    // The buffer holds curl's detailed message; when it is empty the general text for the code
    // serves.
    t.incoming.error = t.errorText[0] ? t.errorText : Curl().easy_strerror(code);
  } else if (status >= 400) {
    t.incoming.error = "HTTP " + std::to_string(status);
  }
  // Frees the handle, so the status and the error text had to be read before.
  S().Drop(t);
  t.collected = true;
}

// Moves the live transfers on and collects those that ended.
void Transfers() {
#ifdef __EMSCRIPTEN__
  return CollectFetches();
#endif
  State& s = S();
  // No multi handle means no curl transfer was started, and the library need not be opened just to
  // find that out.
  if (!s.multi) return;
  int running = 0;
  Curl().multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = Curl().multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    Curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Collect removes the handle, after which msg is no longer valid; the result code is therefore
    // passed by value and msg not used again.
    if (t) Collect(*t, msg->data.result);
  }
}

// Hands a transfer's result to its request. The caller has already taken the transfer off the
// active list, so an observer that starts another request can change the list without disturbing
// this one.
void Finish(std::unique_ptr<Transfer> t, bool cancelled) {
  State& s = S();
  WebRequest& r = *t->request;
  s.Drop(*t);
  if (cancelled) {
    // Whatever had arrived is discarded, so a cancelled request shows no status or body.
    t->incoming = WebResult();
    t->incoming.cancelled = true;
    t->incoming.error = "cancelled";
  }
  t->incoming.finished = true;
  detail::SetWebResult(r, std::move(t->incoming));
  s.log.push_back(t->request);
  if (!cancelled && s.observer) s.observer(r);
}

// Erasing in place keeps the others in the order they started, which is the order Pump goes
// through them. The next transfer moves to this index.
std::unique_ptr<Transfer> Take(size_t index) {
  auto& active = S().active;
  std::unique_ptr<Transfer> t = std::move(active[index]);
  active.erase(active.begin() + std::ptrdiff_t(index));
  return t;
}

// JSON strings must be UTF-8: other bytes become U+FFFD.
std::string Utf8(const std::string& text) {
  // The replacing is done while writing the text out as JSON; parsing it back gives the repaired
  // string.
  nlohmann::json j = text;
  return nlohmann::json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
      .get<std::string>();
}

}  // namespace

void WebRequest::Cancel() { Web::Cancel(*this); }

void detail::SetWebResult(WebRequest& request, WebResult&& result) {
  request.result_ = std::move(result);
}

WebRequestPtr Web::Post(const std::string& url, const WebForm& form, Ref<Component> owner,
                        WebBody body) {
  return Start("POST", url, form, owner, body);
}

WebRequestPtr Web::Get(const std::string& url, Ref<Component> owner, WebBody body) {
  return Start("GET", url, WebForm(), owner, body);
}

WebRequestPtr Web::Start(const std::string& method, const std::string& url, const WebForm& form,
                         Ref<Component> owner, WebBody body) {
  State& s = S();
  auto request = std::make_shared<WebRequest>();
  request->id_ = s.nextId++;
  request->method_ = method;
  request->url_ = url;
  request->form_ = form;
  request->body_ = body;
  request->owner_ = owner;
  // Remembers that there was an owner, so that Pump can tell a request whose owner is gone from
  // one that never had any.
  request->owned_ = bool(owner);
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->cap = CapFor(body);
  s.log.push_back(request);

  if (s.replaying) {
    // Recorded replies are matched strictly in order. A request that does not match gets an error
    // but does not use up the reply, which still waits for the request it belongs to.
    const WebReply* reply = s.replayNext < s.replay.size() ? &s.replay[s.replayNext] : nullptr;
    if (reply && reply->method == method && reply->url == url) {
      ++s.replayNext;
      t->incoming = reply->result;
      t->dueFrame = reply->frame;
      t->collected = true;
    } else if (reply) {
      Log::Write("web: " + method + " " + url + " is not the next request of the recording");
      t->incoming.error = "not in the recording";
      t->collected = true;
    }
    // Past the last recorded reply the request was still out when the session ended: so it stays.
    s.active.push_back(std::move(t));
    return request;
  }

  std::optional<WebUrl> parsed = WebUrl::Parse(url);
  // An address that does not parse has an empty scheme and is refused below, as is a POST to a
  // file address.
  const std::string scheme = parsed ? parsed->scheme : "";
  if (scheme == "file" && method == "GET") {
    ReadFile(url, *t);
    t->collected = true;
  } else if (scheme != "http" && scheme != "https") {
    t->incoming.error = "not an http or https address";
    t->collected = true;
  } else if (!StartCurl(*t)) {
    // Releases a handle that was made before the start failed.
    s.Drop(*t);
    t->incoming.error = "cannot start the request";
    t->collected = true;
  }
  s.active.push_back(std::move(t));
  return request;
}

void Web::Await(Component& owner, const std::string& name, WebRequestPtr request,
                std::function<void(const WebResult&)> then) {
  // Both functions hold the request, so it lives on even if the caller lets go of it. The callback
  // gets failed and cancelled results too, as those also count as finished.
  owner.StartRoutineUntil(
      name, [request] { return request->finished(); },
      [request, then = std::move(then)] { then(request->result()); });
}

void Web::Pump() {
  State& s = S();
  Transfers();
  const int64_t frame = Clock::Frame();
  // The index stays put after Take, since the next transfer has moved there. The size is read anew
  // each round, so a request the observer starts is looked at in the same pass. In a replay, a
  // reply recorded for frame 120 is left waiting at frame 119.
  for (size_t i = 0; i < s.active.size();) {
    Transfer& t = *s.active[i];
    const WebRequest& r = *t.request;
    // Tested before the reply is looked at: once the owner is gone, even a reply that is in ends
    // as cancelled.
    if (r.owned_ && !r.owner_) {
      Finish(Take(i), true);
    } else if (t.collected && (!s.replaying || frame >= t.dueFrame)) {
      Finish(Take(i), false);
    } else {
      ++i;
    }
  }
}

void Web::LoadAhead() {
#ifdef __EMSCRIPTEN__
  return;  // no libcurl in a page
#endif
  std::shared_future<CurlLibrary>& loading = CurlLoading();
  // Does nothing when loading has already begun, here or through a first request.
  if (!loading.valid()) loading = Async(OpenCurl).share();
}

void Web::Install(Scene& scene) {
  scene.AddFrameStartHook(&Web::Pump);
  scene.AddQuitHook([&scene] {
    FinishAtQuit();
    // The replies that came in are read now: no frame follows to read them (an upload's reply
    // marks what it carried as taken).
    Pump();
    // Pump sets the results; callbacks given to Await wait in routines and run here.
    scene.RunReadyRoutines();
  });
}

size_t Web::InFlight() { return S().active.size(); }

// Counts transfers whose reply is not in yet, while InFlight also includes replies waiting for
// Pump.
size_t Web::OnWire() {
  size_t n = 0;
  for (auto& t : S().active) n += t->collected ? 0 : 1;
  return n;
}

void Web::Wait(int ms) {
#ifdef __EMSCRIPTEN__
  // A page cannot wait: replies come in between turns of its loop.
  return Transfers();
#endif
  State& s = S();
  if (!s.multi || OnWire() == 0) return;
  // Returns early when there is activity on a connection, so ms is an upper bound; a negative
  // value becomes 0. Replies are collected here but not handed over, which is left to Pump.
  Curl().multi_poll(s.multi, nullptr, 0, std::max(0, ms), nullptr);
  Transfers();
}

void Web::FinishAtQuit(double seconds) {
#ifdef __EMSCRIPTEN__
  // The browser's fetches were sent with keepalive: they go out even as the page closes.
  return;
#endif
  if (S().replaying) return;  // what is still out never came in the recording either
  using namespace std::chrono;
  const auto end = steady_clock::now() + duration<double>(seconds);
  while (OnWire() > 0) {
    auto left = duration_cast<milliseconds>(end - steady_clock::now()).count();
    if (left <= 0) break;
    // Waits in slices of at most 50 ms, so with 120 ms left the count and the deadline are checked
    // again after 50 at the latest.
    Wait(int(std::min<long long>(left, 50)));
  }
  if (OnWire() > 0)
    Log::Write("web: " + std::to_string(OnWire()) + " request(s) unanswered at quit");
}

// The replies must be in the order their requests will be made. Replaying lasts until Reset.
void Web::SetReplay(std::vector<WebReply> replies) {
  State& s = S();
  s.replaying = true;
  s.replay = std::move(replies);
  s.replayNext = 0;
}

bool Web::replaying() { return S().replaying; }

void Web::SetObserver(std::function<void(const WebRequest&)> observer) {
  S().observer = std::move(observer);
}

// Empties the log and gives one entry per request. Results are read now, not when the entry was
// logged: a request that started and finished since the last call is in the log twice but comes
// out once, with its final outcome.
nlohmann::json Web::TakeLog() {
  State& s = S();
  std::vector<WebRequestPtr> log;
  log.swap(s.log);
  nlohmann::json out = nlohmann::json::array();
  std::vector<uint64_t> seen;
  for (const WebRequestPtr& r : log) {
    if (std::find(seen.begin(), seen.end(), r->id()) != seen.end()) continue;
    seen.push_back(r->id());
    nlohmann::json form = nlohmann::json::array();
    for (const auto& [name, value] : r->form().fields()) form.push_back({Utf8(name), Utf8(value)});
    const WebResult& res = r->result();
    std::string outcome = !res.finished   ? "in flight"
                          : res.cancelled ? "cancelled"
                          : res.ok()      ? "ok"
                                          : Utf8(res.error);
    out.push_back({{"method", r->method()},
                   {"url", Utf8(r->url())},
                   {"form", std::move(form)},
                   {"status", res.status},
                   {"outcome", outcome},
                   {"bytes", res.body.size()}});
  }
  return out;
}

void Web::SetLimits(const WebLimits& limits) { S().limits = limits; }

const WebLimits& Web::limits() { return S().limits; }

void Web::Cancel(WebRequest& request) {
  auto& active = S().active;
  // A request that is already finished is no longer in the list, and nothing happens. The loop
  // must end after Finish, which has changed the list.
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i]->request.get() == &request) return Finish(Take(i), true);
}

void Web::Reset() {
  State& s = S();
  while (!s.active.empty()) Finish(Take(0), true);
  s.replaying = false;
  s.replay.clear();
  s.replayNext = 0;
  s.observer = nullptr;
  // Comes after the cancelling above, because Finish adds those requests to the log. The multi
  // handle and nextId are kept, so ids go on counting.
  s.log.clear();
  s.limits = WebLimits();
}

}  // namespace engine
