/*
 * Serves HTTP/1.1 on a fixed set of threads, each running its own Boost.Asio event loop. The first
 * loop accepts for all listeners and deals the sockets out to the loops in turn; from then on a
 * Connection stays on its loop, so its state needs no lock. It feeds bytes to a RequestReader, has
 * HttpRoutes answer, writes the reply, then idles for the next request or lingers and closes. The
 * loops share the Engine with its connection counts and stop flag. Listen() must come before
 * Start(); Stop() gives open connections up to three seconds.
 */
#include "server/HttpServer.h"

#include <sched.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <ctime>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "server/Log.h"
#include "server/RequestReader.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;

namespace {

// Makes client text fit for one field of a log line: bytes outside 0x21-0x7e, the space and
// newline included, become "?", so "a b" is logged as "a?b". Text longer than cap is cut and
// marked with "...".
std::string Printable(const std::string& text, size_t cap) {
  std::string out;
  for (char c : text.substr(0, cap)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x21 || u >= 0x7f) ? '?' : c;
  }
  if (text.size() > cap) out += "...";
  return out;
}

// The time in two forms, made once a second per thread.
struct Now {
  std::time_t second = 0;
  std::string log;   // 2027-01-04T00:00:00Z
  std::string date;  // Mon, 04 Jan 2027 00:00:00 GMT
};

// Formats both texts only when the second has changed. The reference is to this thread's own copy,
// which a later call on the same thread may rewrite.
const Now& CurrentTime() {
  thread_local Now now;
  std::time_t second = std::time(nullptr);
  if (second != now.second) {
    now.second = second;
    std::tm tm{};
    gmtime_r(&second, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    now.log = text;
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    now.date = text;
  }
  return now;
}

const char* StatusText(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 414:
      return "URI Too Long";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Status";
  }
}

// Prefers the affinity mask to the machine's core count, so a process pinned to 2 of 16 cores gets
// 2 threads. hardware_concurrency() may return 0 when it does not know, hence the last fallback to
// 1.
int CoresOfThisProcess() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int>(n) : 1;
}

class Connection;

// One thread and its event loop; the connections it serves live on it alone.
struct Worker {
  // Declared before context so that it is destroyed after it: destroying the context drops
  // handlers that may hold the last reference to a connection, whose destructor still takes itself
  // off this list.
  std::list<Connection*> idle;  // idle connections of this loop, the longest idle first
  std::thread thread;
  asio::io_context context{1};
  asio::steady_timer sweep{context};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
};

struct Listener {
  Listener(asio::io_context& context, const HttpRoutes& routes, std::string name)
      : acceptor(context), routes(routes), name(std::move(name)), retry(context) {}
  tcp::acceptor acceptor;
  // Held by reference, here and in the connections' body limit callback, so the routes must
  // outlive the server.
  const HttpRoutes& routes;
  std::string name;
  asio::steady_timer retry;
};

}  // namespace

struct HttpServer::Engine {
  enum class Admission { kIn, kFull, kClientFull };

  HttpLimits limits;
  std::mutex clients_mutex;
  std::unordered_map<std::string, size_t> clients;
  std::atomic<size_t> open{0};
  std::atomic<size_t> next{0};
  std::atomic<bool> stopping{false};
  std::atomic<int64_t> last_trim{0};
  bool started = false;
  std::vector<std::unique_ptr<Worker>> workers;
  // Declared after workers so that it is destroyed first: acceptors and retry timers belong to the
  // first worker's context.
  std::vector<std::unique_ptr<Listener>> listeners;

  // The check and both increments happen under one lock, so two admissions at once cannot both
  // take the last place. The total is atomic as well because Short() and open_connections() read
  // it without the lock.
  Admission Admit(const std::string& client) {
    std::lock_guard lock(clients_mutex);
    if (open.load() >= limits.max_connections) return Admission::kFull;
    size_t& count = clients[client];
    if (count >= limits.max_per_client) {
      // With a per-client limit of 0 the lookup above has just created this entry; it must not
      // stay behind.
      if (count == 0) clients.erase(client);
      return Admission::kClientFull;
    }
    ++count;
    ++open;
    return Admission::kIn;
  }

  void Leave(const std::string& client) {
    std::lock_guard lock(clients_mutex);
    auto it = clients.find(client);
    if (it != clients.end() && --it->second == 0) clients.erase(it);
    --open;
  }

  // Connections are running short: idle ones wait less.
  bool Short() const { return open.load() * 4 > limits.max_connections * 3; }

  void Accept(Listener& listener);
  // While connections run short, closes every quarter of the short idle time the connections of
  // the loop that have idled longer than it.
  void Sweep(Worker& worker);
  void CloseIdle(Worker& worker, Clock::duration older_than);
  // Closes, on every loop, the connections idle for longer than older_than; at most every
  // 100 ms unless forced.
  void TrimIdle(Clock::duration older_than, bool force);
};

namespace {

// One client connection, owned by its own pending handlers: each holds a shared_ptr, and once the
// last is gone the destructor gives the place back. It moves from idle to reading to writing, then
// back to idle or on to lingering. Its handlers run on its worker's loop.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(HttpServer::Engine& engine, Worker& worker, Listener& listener, tcp::socket socket,
             std::string client, bool admitted)
      : engine_(engine),
        worker_(worker),
        listener_(listener),
        socket_(std::move(socket)),
        timer_(worker.context),
        client_(std::move(client)),
        admitted_(admitted),
        reader_(engine.limits) {
    size_t otherwise = engine.limits.max_body;
    const HttpRoutes& routes = listener_.routes;
    reader_.SetBodyLimit([&routes, otherwise](std::string_view method, std::string_view target) {
      return routes.BodyLimit(method, target, otherwise);
    });
  }

  // A connection can also go without Close(), when its context is destroyed, so the idle list is
  // cleared of it here too. A refused one was never counted and must not be subtracted.
  ~Connection() {
    LeaveIdle();
    if (admitted_) engine_.Leave(client_);
  }

  void Begin() {
    error_code ec;
    socket_.set_option(tcp::no_delay(true), ec);
    // OnReadable() reads until would_block; on a blocking socket that last read would hold up the
    // whole loop.
    socket_.non_blocking(true, ec);
    if (!admitted_) {
      // Refused politely: the reason, then the connection is closed.
      HttpRequest none;
      none.client = client_;
      HttpReply reply = listener_.routes.Error(none, 503, "too many connections");
      reply.Set("Retry-After", std::to_string(engine_.limits.retry_after_seconds));
      Send(reply, false, true);
      Log(none, reply);
      return;
    }
    EnterIdle();
    WaitRead();
  }

  // Closes the socket; the connection goes once its pending handlers have run.
  void Close() {
    if (closed_) return;
    closed_ = true;
    LeaveIdle();
    error_code ec;
    socket_.close(ec);
    timer_.cancel();
  }

  Clock::time_point idle_since() const { return idle_since_; }

 private:
  enum class Phase { kIdle, kReading, kWriting, kLingering };

  // Waits for readiness only, without a buffer, so a quiet connection ties up no read memory.
  void WaitRead() {
    socket_.async_wait(tcp::socket::wait_read,
                       [self = shared_from_this()](error_code ec) { self->OnReadable(ec); });
  }

  void OnReadable(error_code ec) {
    if (ec || closed_) return Close();
    // One buffer serves every connection of the thread. That works because the bytes are copied to
    // pending_ or dropped before the function returns to the loop.
    thread_local char buffer[16 * 1024];
    for (;;) {
      size_t n = socket_.read_some(asio::buffer(buffer), ec);
      if (ec == asio::error::would_block) return WaitRead();
      if (ec) return Close();
      if (phase_ == Phase::kLingering) {
        lingered_ += n;
        // The reading after a refusal is bounded in bytes here (1 MiB) and in time by the linger
        // deadline.
        if (lingered_ > (1u << 20)) return Close();
        continue;
      }
      if (phase_ == Phase::kIdle) StartRequest();
      pending_.append(buffer, n);
      if (!Process()) return;
    }
  }

  // Runs once per request, at its first byte. Later bytes do not move the deadline, so a client
  // sending slowly gains no time by it.
  void StartRequest() {
    LeaveIdle();
    phase_ = Phase::kReading;
    request_start_ = Clock::now();
    SetDeadline(engine_.limits.request_time);
  }

  // Reads what pending_ holds; true when more bytes are needed, false once a reply is on its way.
  bool Process() {
    size_t used = 0;
    RequestReader::State state = reader_.Feed(pending_.data(), pending_.size(), used);
    // What the reader did not use stays: after a complete request it is the start of the next,
    // pipelined one.
    pending_.erase(0, used);
    if (state == RequestReader::State::kNeedMore) {
      if (reader_.TakeContinue()) {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        error_code ec;
        // "- 1" leaves out the literal's closing NUL.
        socket_.write_some(asio::buffer(kContinue, sizeof kContinue - 1), ec);
      }
      return true;
    }
    if (state == RequestReader::State::kFailed) {
      HttpRequest partial;
      // Only the client is known here, so the log shows "-" for method and path.
      partial.client = client_;
      HttpReply reply = listener_.routes.Error(partial, reader_.status(), reader_.reason());
      Send(reply, false, true);
      Log(partial, reply);
      return false;
    }
    // Read before Reset() makes the reader ready for the next request. Once the server is
    // stopping, the reply announces the close.
    bool keep_alive = reader_.keep_alive() && !engine_.stopping.load();
    HttpRequest request = reader_.Take();
    request.client = client_;
    reader_.Reset();
    HttpReply reply;
    try {
      reply = listener_.routes.Answer(request);
    } catch (const std::exception&) {
      // The exception's text goes neither to the client nor to the log; the note only says that
      // one occurred.
      reply = listener_.routes.Error(request, 500, "internal error");
      reply.note = "exception";
    }
    Send(reply, request.method == "HEAD", !keep_alive);
    Log(request, reply);
    return false;
  }

  // Builds the whole reply in out_, which must stay untouched until OnWritten(), as async_write()
  // does not copy it. The caller's reply may go at once. For HEAD, Content-Length still counts the
  // body that is left out. A connection refused on arrival has no request start, so the clock for
  // its log line starts here.
  void Send(const HttpReply& reply, bool head, bool close) {
    phase_ = Phase::kWriting;
    if (request_start_ == Clock::time_point()) request_start_ = Clock::now();
    out_.clear();
    out_.reserve(160 + reply.body.size());
    out_ += "HTTP/1.1 ";
    out_ += std::to_string(reply.status);
    out_ += ' ';
    out_ += StatusText(reply.status);
    out_ += "\r\n";
    for (const auto& [name, value] : reply.headers) {
      out_ += name;
      out_ += ": ";
      out_ += value;
      out_ += "\r\n";
    }
    out_ += "Content-Length: ";
    out_ += std::to_string(reply.body.size());
    out_ += "\r\nDate: ";
    out_ += CurrentTime().date;
    out_ += close ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n";
    if (!head) out_ += reply.body;
    asio::async_write(
        socket_, asio::buffer(out_),
        [self = shared_from_this(), close](error_code ec, size_t) { self->OnWritten(ec, close); });
  }

  void OnWritten(error_code ec, bool close) {
    if (ec || closed_) return Close();
    // One large reply should not keep its memory for the rest of the connection's life.
    if (out_.capacity() > 64 * 1024) out_ = std::string();
    request_start_ = Clock::time_point();
    if (close || engine_.stopping.load()) return Linger();
    if (!pending_.empty()) {
      // A pipelined request came with the previous one.
      StartRequest();
      // False means that another reply is on its way, and its OnWritten() carries on from there.
      // Pipelined requests are thus answered one by one, in order.
      if (Process()) WaitRead();
      return;
    }
    EnterIdle();
    WaitRead();
  }

  // After a refusal the client may still be sending: read and drop a little, so that closing
  // does not reset the connection before it has read the reply.
  void Linger() {
    phase_ = Phase::kLingering;
    pending_ = std::string();
    error_code ec;
    // Ends only the sending side: the client sees the end of the reply while its own bytes can
    // still be read.
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    if (ec) return Close();
    SetDeadline(engine_.limits.linger);
    WaitRead();
  }

  // Moving a deadline later only notes it: the timer, when it fires early, waits again. Only an
  // earlier deadline re-arms it, so most requests touch the timer queue not at all.
  void SetDeadline(Clock::duration after) {
    // With the default limits, a connection idle at 0 s arms the timer for 5 s. A request at 1 s
    // moves the deadline to 11 s, its reply at 1.1 s back to 6.1 s, and the timer is left alone
    // both times. At 5 s it fires early and is armed again for 6.1 s.
    deadline_ = Clock::now() + after;
    if (!armed_ || deadline_ < armed_at_) Arm(deadline_);
  }

  void Arm(Clock::time_point at) {
    armed_ = true;
    armed_at_ = at;
    // Setting a new expiry cancels the old wait, but a handler already queued still runs without
    // an error. Its outdated number tells it to do nothing.
    unsigned generation = ++timer_generation_;
    timer_.expires_at(at);
    timer_.async_wait([self = shared_from_this(), generation](error_code ec) {
      if (ec || generation != self->timer_generation_) return;
      self->armed_ = false;
      if (self->closed_) return;
      if (Clock::now() < self->deadline_) return self->Arm(self->deadline_);
      self->OnDeadline();
    });
  }

  // Only a request still being read gets a 408. An idle or lingering connection, or one whose
  // reply is not written in time, is just closed; the request's deadline runs on through the
  // writing.
  void OnDeadline() {
    if (closed_) return;
    if (phase_ == Phase::kReading) {
      // The whole request did not come in time.
      HttpRequest partial;
      partial.client = client_;
      HttpReply reply = listener_.routes.Error(partial, 408, "request took too long");
      Send(reply, false, true);
      Log(partial, reply);
      SetDeadline(engine_.limits.linger);
      return;
    }
    Close();
  }

  void EnterIdle() {
    phase_ = Phase::kIdle;
    // pending_ is empty here, so this loses no bytes; it frees memory that an idle connection does
    // not need.
    if (pending_.capacity() > 1024) pending_ = std::string();
    idle_since_ = Clock::now();
    if (!idle_) {
      worker_.idle.push_back(this);
      // The iterator makes leaving the list cheap, and it stays valid while other connections come
      // and go. Appending keeps the list in order of idle_since_, which CloseIdle() relies on.
      idle_at_ = std::prev(worker_.idle.end());
      idle_ = true;
    }
    // With max_connections at 10000, the short time applies from 7501 open connections on.
    SetDeadline(engine_.Short() ? engine_.limits.keep_alive_short : engine_.limits.keep_alive);
  }

  void LeaveIdle() {
    if (!idle_) return;
    worker_.idle.erase(idle_at_);
    idle_ = false;
  }

  // Must follow Send(), which sets the start time if there was none. The duration therefore ends
  // when the write has begun, not when the client has the reply. The note may hold spaces, so only
  // the fields before it have fixed places: "GET /x 404 not found 85us".
  void Log(const HttpRequest& request, const HttpReply& reply) {
    std::string duration = "-";
    if (request_start_ != Clock::time_point()) {
      auto micros =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - request_start_)
              .count();
      duration = std::to_string(micros) + "us";
    }
    std::string line = CurrentTime().log;
    line += ' ';
    line += client_;
    line += ' ';
    line += listener_.name;
    line += ' ';
    line += request.method.empty() ? "-" : Printable(request.method, 16);
    line += ' ';
    line += request.path.empty() ? "-" : Printable(request.path, 200);
    line += ' ';
    line += std::to_string(reply.status);
    line += ' ';
    line += reply.note.empty() ? "-" : reply.note;
    line += ' ';
    line += duration;
    LogLine(line);
  }

  HttpServer::Engine& engine_;
  Worker& worker_;
  Listener& listener_;
  tcp::socket socket_;
  asio::steady_timer timer_;
  std::string client_;
  bool admitted_;
  RequestReader reader_;
  std::string pending_;  // bytes read and not yet taken by the reader
  std::string out_;      // the reply being written
  Phase phase_ = Phase::kIdle;
  bool closed_ = false;
  bool idle_ = false;
  std::list<Connection*>::iterator idle_at_;
  Clock::time_point idle_since_;
  Clock::time_point request_start_;
  Clock::time_point deadline_;
  Clock::time_point armed_at_;
  bool armed_ = false;
  unsigned timer_generation_ = 0;
  size_t lingered_ = 0;
};

}  // namespace

void HttpServer::Engine::Accept(Listener& listener) {
  // The worker is chosen before a client arrives, because the new socket must belong to that
  // worker's context. With two workers the turns go 0, 1, 0, 1.
  Worker& target = *workers[next++ % workers.size()];
  listener.acceptor.async_accept(target.context, [this, &listener, &target](error_code ec,
                                                                            tcp::socket socket) {
    if (ec == asio::error::operation_aborted || stopping.load()) return;
    if (ec) {
      // Out of descriptors, most likely: try again shortly instead of spinning.
      listener.retry.expires_after(std::chrono::milliseconds(50));
      listener.retry.async_wait([this, &listener](error_code wait) {
        if (!wait && !stopping.load()) Accept(listener);
      });
      return;
    }
    // Accepts again first, so that the next client need not wait for the work on this one.
    Accept(listener);
    error_code peer_error;
    tcp::endpoint peer = socket.remote_endpoint(peer_error);
    // Clients whose address cannot be read share one count under "-".
    std::string client = peer_error ? "-" : peer.address().to_string();
    Admission admission = Admit(client);
    // Frees places for those who come next; this connection is refused all the same. A client over
    // its own limit is refused too, but costs the others nothing.
    if (admission == Admission::kFull) TrimIdle(Clock::duration::zero(), true);
    auto connection = std::make_shared<Connection>(*this, target, listener, std::move(socket),
                                                   std::move(client), admission == Admission::kIn);
    // This handler runs on the first loop, so the connection's work starts by a post to its own.
    asio::post(target.context, [connection] { connection->Begin(); });
  });
}

void HttpServer::Engine::Sweep(Worker& worker) {
  // By default every 250 ms. It is needed for connections that went idle before places ran short:
  // their own deadline is still the long one.
  worker.sweep.expires_after(limits.keep_alive_short / 4);
  worker.sweep.async_wait([this, &worker](error_code ec) {
    if (ec || stopping.load()) return;
    if (Short()) CloseIdle(worker, limits.keep_alive_short);
    Sweep(worker);
  });
}

// The longest idle come first, so the walk ends at the first one younger than the cut. They are
// collected before closing because Close() erases from the list being walked. The raw pointers
// hold, as the cancelled handlers that own the connections run only later on this loop.
void HttpServer::Engine::CloseIdle(Worker& worker, Clock::duration older_than) {
  Clock::time_point cut = Clock::now() - older_than;
  std::vector<Connection*> old;
  for (Connection* connection : worker.idle) {
    if (connection->idle_since() > cut) break;
    old.push_back(connection);
  }
  for (Connection* connection : old) connection->Close();
}

void HttpServer::Engine::TrimIdle(Clock::duration older_than, bool force) {
  int64_t now = Clock::now().time_since_epoch().count();
  int64_t last = last_trim.load();
  if (!force &&
      now - last <
          std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(100)).count()) {
    return;
  }
  last_trim.store(now);
  for (auto& worker : workers) {
    asio::post(worker->context,
               [this, w = worker.get(), older_than] { CloseIdle(*w, older_than); });
  }
}

// Zero or fewer threads means one per available core. The contexts exist from here on, so Listen()
// can use them before any thread runs.
HttpServer::HttpServer(const HttpLimits& limits, int threads) : engine_(new Engine) {
  engine_->limits = limits;
  if (threads <= 0) threads = CoresOfThisProcess();
  for (int i = 0; i < threads; ++i) engine_->workers.push_back(std::make_unique<Worker>());
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::threads() const { return static_cast<int>(engine_->workers.size()); }

size_t HttpServer::open_connections() const { return engine_->open.load(); }

int HttpServer::Listen(const std::string& host, int port, const HttpRoutes& routes,
                       const std::string& name, std::string& error) {
  auto listener = std::make_unique<Listener>(engine_->workers[0]->context, routes, name);
  error_code ec;
  asio::ip::address address = asio::ip::make_address(host, ec);
  // Not a literal address: resolve it as a name, which blocks, and take the first result. The call
  // overwrites ec, so a success clears the error above.
  if (ec) {
    tcp::resolver resolver(engine_->workers[0]->context);
    auto found = resolver.resolve(host, std::to_string(port), ec);
    if (!ec && !found.empty()) address = found.begin()->endpoint().address();
  }
  tcp::endpoint endpoint(address, static_cast<uint16_t>(port));
  if (!ec) listener->acceptor.open(endpoint.protocol(), ec);
  // Only SO_REUSEADDR: with SO_REUSEPORT a second server on a busy port would quietly share it.
  if (!ec) listener->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) listener->acceptor.bind(endpoint, ec);
  if (!ec) listener->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + host + ":" + std::to_string(port) + " (" + ec.message() + ")";
    return 0;
  }
  // Asks the socket for its port, as with port 0 the system chose one.
  int bound = listener->acceptor.local_endpoint().port();
  engine_->listeners.push_back(std::move(listener));
  return bound;
}

void HttpServer::Start() {
  Engine& engine = *engine_;
  if (engine.started) return;
  engine.started = true;
  for (auto& listener : engine.listeners) {
    // Acceptors and their retry timers are used on the first loop alone, so accepting starts
    // there.
    asio::post(engine.workers[0]->context, [&engine, l = listener.get()] { engine.Accept(*l); });
  }
  for (auto& worker : engine.workers) {
    // Without the guard, run() would return whenever its loop had nothing left to do.
    worker->guard.emplace(worker->context.get_executor());
    asio::post(worker->context, [&engine, w = worker.get()] { engine.Sweep(*w); });
    worker->thread = std::thread([w = worker.get()] { w->context.run(); });
  }
}

void HttpServer::Stop() {
  Engine& engine = *engine_;
  if (!engine.started) return;
  // Makes the destructor's later call return at once.
  engine.started = false;
  engine.stopping.store(true);
  for (auto& listener : engine.listeners) {
    asio::post(engine.workers[0]->context, [l = listener.get()] {
      error_code ec;
      l->acceptor.close(ec);
      l->retry.cancel();
    });
  }
  engine.TrimIdle(Clock::duration::zero(), true);
  // Requests under way end with their replies; then their connections close.
  Clock::time_point until = Clock::now() + std::chrono::seconds(3);
  // Trimming is repeated because a connection accepted just before the stop may go idle after the
  // first round. The forced call above set the time of the last trim, so these calls act at most
  // every 100 ms although the loop turns every 2 ms.
  while (engine.open.load() > 0 && Clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.TrimIdle(Clock::duration::zero(), false);
  }
  for (auto& worker : engine.workers) {
    asio::post(worker->context, [w = worker.get()] { w->sweep.cancel(); });
    worker->guard.reset();
    // Ends run() even with handlers still queued; those go when the context is destroyed, after
    // the threads have been joined.
    worker->context.stop();
  }
  for (auto& worker : engine.workers) {
    if (worker->thread.joinable()) worker->thread.join();
  }
}

}  // namespace server
