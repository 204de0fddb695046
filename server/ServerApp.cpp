#include "server/ServerApp.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/Leaderboard.h"
#include "server/Log.h"
#include "server/PostgresStore.h"
#include "server/Protocol.h"
#include "server/SqliteStore.h"

namespace server {

namespace {

// What the log line of the request on this thread says; set by the handlers.
struct RequestNote {
  std::chrono::steady_clock::time_point start;
  bool started = false;
  std::string note;
};
thread_local RequestNote current_note;

std::string Printable(const std::string& text, size_t cap) {
  std::string out;
  for (char c : text.substr(0, cap)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x21 || u >= 0x7f) ? '?' : c;
  }
  if (text.size() > cap) out += "...";
  return out;
}

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

void LogRequest(const char* port, const httplib::Request& req, const httplib::Response& res) {
  std::string duration = "-";
  if (current_note.started) {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - current_note.start)
                      .count();
    duration = std::to_string(micros) + "us";
  }
  std::string note = current_note.note.empty() ? "-" : current_note.note;
  LogLine(UtcNow() + " " + req.remote_addr + " " + port + " " + Printable(req.method, 16) + " " +
          Printable(req.path, 200) + " " + std::to_string(res.status) + " " + note + " " +
          duration);
  current_note = RequestNote{};
}

// Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, with which a second server on
// a busy port would quietly share it instead of failing.
void SocketOptions(int sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// The library listens with a backlog of 5: a burst of new connections beyond it waits for the
// client's SYN retry, a whole second. Listening again on the bound socket widens the queue.
class Listener : public httplib::Server {
 public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

std::unique_ptr<Listener> NewServer(const Options& options, const char* port_name) {
  auto server = std::make_unique<Listener>();
  int threads = options.threads;
  server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server->set_socket_options(SocketOptions);
  server->set_tcp_nodelay(true);
  server->set_keep_alive_max_count(1000);
  server->set_keep_alive_timeout(5);
  server->set_read_timeout(5);
  server->set_write_timeout(5);
  server->set_payload_max_length(16 * 1024);
  server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    current_note.start = std::chrono::steady_clock::now();
    current_note.started = true;
    current_note.note.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server->set_logger([port_name](const httplib::Request& req, const httplib::Response& res) {
    LogRequest(port_name, req, res);
  });
  server->set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Reply reply = ErrorReply(500, kStorage, "internal error");
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
        current_note.note = "exception";
      });
  return server;
}

bool WriteDefaultConfig(const std::filesystem::path& path, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out << ConfigToJson(OnlineConfig{}).dump(2) << "\n";
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  LogLine("config: wrote the built-in configuration to " + path.string());
  return true;
}

}  // namespace

std::unique_ptr<Store> OpenStore(const Options& options) {
  if (!options.postgres.empty()) return std::make_unique<PostgresStore>(options.postgres);
  return std::make_unique<SqliteStore>(options.data_dir / "devices.db");
}

std::unique_ptr<ServerApp> ServerApp::Create(const Options& options, std::string& error) {
  std::unique_ptr<ServerApp> app(new ServerApp());
  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  if (ec) {
    error = "cannot create the data folder " + options.data_dir.string() + ": " + ec.message();
    return nullptr;
  }
  std::filesystem::path config_path = options.config;
  if (config_path.empty()) {
    config_path = options.data_dir / "config.json";
    if (!std::filesystem::exists(config_path) && !WriteDefaultConfig(config_path, error)) {
      return nullptr;
    }
  }
  app->config_ = ConfigSource::Open(config_path, error);
  if (!app->config_) return nullptr;
  try {
    app->store_ = OpenStore(options);
  } catch (const StoreError& e) {
    error = e.what();
    return nullptr;
  }
  std::filesystem::path content =
      options.content.empty() ? options.data_dir / "content" : options.content;
  app->content_ = std::make_unique<ContentFolder>(content);
  if (app->content_->root().empty()) {
    LogLine("content: " + content.string() + " does not exist; every picture answers 404");
  }

  app->game_ = NewServer(options, "game");
  app->pictures_ = NewServer(options, "pictures");
  app->Route();
  auto bind = [&](Listener& server, int port, int& bound) {
    if (port == 0) {
      bound = server.bind_to_any_port(options.host);
      if (bound <= 0) bound = 0;
    } else if (server.bind_to_port(options.host, port)) {
      bound = port;
    }
    if (bound == 0) {
      error = "cannot listen on " + options.host + ":" + std::to_string(port) +
              " (in use, or not an address of this machine)";
      return false;
    }
    server.WidenBacklog();
    return true;
  };
  if (!bind(static_cast<Listener&>(*app->game_), options.port, app->game_port_)) return nullptr;
  if (!bind(static_cast<Listener&>(*app->pictures_), options.picture_port, app->picture_port_)) {
    return nullptr;
  }
  return app;
}

ServerApp::~ServerApp() { Stop(); }

void ServerApp::Route() {
  auto json_error = [](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Reply reply = ErrorReply(res.status, kBadRequest, "HTTP " + std::to_string(res.status));
    res.set_content(reply.body, "application/json");
    if (current_note.note.empty()) current_note.note = reply.note;
  };
  game_->set_error_handler(json_error);
  game_->Post("/", [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    std::string type = req.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
      reply = ErrorReply(400, kBadRequest, "not a form");
    } else {
      reply = HandleGameRequest(req.body, *config_->Current(), *store_,
                                static_cast<int64_t>(std::time(nullptr)));
    }
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
    current_note.note = reply.note;
  });
  game_->Get("/leaderboard", [this](const httplib::Request&, httplib::Response& res) {
    try {
      res.set_content(LeaderboardPage(store_->Top(100)), "text/html; charset=utf-8");
      current_note.note = "leaderboard";
    } catch (const StoreError& e) {
      res.status = 503;
      res.set_content("storage unavailable\n", "text/plain");
      current_note.note = std::string("leaderboard failed: ") + e.what();
    }
  });

  pictures_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::optional<std::filesystem::path> file = content_->Resolve(req.path);
    std::string body;
    if (file) {
      std::ifstream in(*file, std::ios::binary);
      body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) file.reset();
    }
    if (!file) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      current_note.note = "not found";
      return;
    }
    res.set_content(body, ContentFolder::ContentType(*file));
    current_note.note = "file";
  });
  pictures_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("not found\n", "text/plain");
  });
}

void ServerApp::Start() {
  game_thread_ = std::thread([this] { game_->listen_after_bind(); });
  picture_thread_ = std::thread([this] { pictures_->listen_after_bind(); });
  // stop() does nothing to a server whose loop has not started yet, so a Stop right after Start
  // would leave the loop running for ever: wait until both loops run (bounded).
  for (int i = 0; i < 5000 && !(game_->is_running() && pictures_->is_running()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ServerApp::Stop() {
  if (game_) game_->stop();
  if (pictures_) pictures_->stop();
  if (game_thread_.joinable()) game_thread_.join();
  if (picture_thread_.joinable()) picture_thread_.join();
}

}  // namespace server
