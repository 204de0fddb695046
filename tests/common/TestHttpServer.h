#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

// A small HTTP server for tests on a free port of 127.0.0.1, with the faults a real server
// shows: late replies, errors, cut and huge bodies. Every request it got is kept.
class TestHttpServer {
 public:
  struct Seen {
    std::string method, path, body, contentType;
  };
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  TestHttpServer() {
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
    server_.Post(".*", [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
  }
  ~TestHttpServer() { Stop(); }

  // Answers every request with this handler (set before Start or between requests).
  void Answer(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
  }
  // Answers with this body, status and type.
  void AnswerText(std::string body, int status = 200, std::string type = "application/json") {
    Answer([body, status, type](const httplib::Request&, httplib::Response& r) {
      r.status = status;
      r.set_content(body, type.c_str());
    });
  }
  // Holds every reply back for this long (cut short when the server stops).
  void Delay(std::chrono::milliseconds delay) { delay_ = delay; }
  // Sends the headers of a body of `declared` bytes, then only `sent` bytes, and hangs up.
  void AnswerCut(size_t declared, size_t sent) {
    Answer([declared, sent](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(declared, "application/json",
                             [sent](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(std::string(sent, '{').data(), sent);
                               return false;
                             });
    });
  }

  // Listens on a free port; answers the port (0 when it cannot).
  int Start(const std::string& host = "127.0.0.1") {
    port_ = server_.bind_to_any_port(host);
    if (port_ <= 0) return port_ = 0;
    host_ = host;
    Run();
    return port_;
  }
  // Listens on this port of a loopback address of its own (127.x.y.z), so tests running at
  // the same time never meet; answers the address (empty when none could be had).
  std::string StartOnPort(int port) {
    std::mt19937 pick(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
      std::string host = "127." + std::to_string(pick() % 250 + 1) + "." +
                         std::to_string(pick() % 250 + 1) + "." + std::to_string(pick() % 250 + 2);
      if (!server_.bind_to_port(host, port)) continue;
      host_ = host;
      port_ = port;
      Run();
      return host;
    }
    return "";
  }

 private:
  void Run() {
    // The socket listens from bind on, so a request made at once waits in its queue.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that runs already.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 public:
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  const std::string& host() const { return host_; }
  std::string Url(const std::string& path = "/") const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
  }
  std::vector<Seen> seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  void Serve(const httplib::Request& q, httplib::Response& r) {
    Handler handler;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      seen_.push_back({q.method, q.path, q.body, q.get_header_value("Content-Type")});
      handler = handler_;
      if (delay_.load().count() > 0)
        wake_.wait_for(lock, delay_.load(), [this] { return stopping_; });
    }
    if (handler) {
      handler(q, r);
    } else {
      r.set_content("{}", "application/json");
    }
  }

  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Handler handler_;
  std::atomic<std::chrono::milliseconds> delay_{std::chrono::milliseconds(0)};
  std::vector<Seen> seen_;
  int port_ = 0;
  std::string host_;
};
