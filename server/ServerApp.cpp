/*
 * Builds the server from its options, wires the request handlers to the stores and runs it all
 * until it is stopped. Create calls Build, which sets up the data folder, configuration, stores,
 * limits, verifier and HTTP server, then adds the routes and binds the two ports; a step that
 * fails ends it with error set. A game request goes from its route through HandleGameRequest to
 * the store, and a reply whose note speaks of a recording wakes the verifier, which is given the
 * same store. Start is for an app that Create has returned.
 */
#include "server/ServerApp.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/Leaderboard.h"
#include "server/Log.h"
#include "server/PostgresStore.h"
#include "server/Protocol.h"
#include "server/SqliteRepair.h"
#include "server/SqliteStore.h"
#include "server/WebFiles.h"

namespace server {

namespace {

// Closing before the test matters: it flushes the buffer, so a failed open, write or flush shows
// in the stream's state.
bool WriteDefaultConfig(const std::filesystem::path& path, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out << ConfigToJson(OnlineConfig{}).dump(2) << "\n";
  out.close();
  if (!out) {
    // A half-written file would be read as a broken configuration at the next start.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    error = "cannot write " + path.string();
    return false;
  }
  LogLine("config: wrote the built-in configuration to " + path.string());
  return true;
}

// Why a start failed, with the likely cause when the data folder's disk is full.
std::string WithDiskNote(std::string error, const std::filesystem::path& folder) {
  // A folder that could not be created has no disk to ask about, so its parent is tried; if both
  // fail the error goes back unchanged.
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0 && statvfs(folder.parent_path().c_str(), &disk) != 0) {
    return error;
  }
  // Free blocks times their size, widened to 64 bits first: 200 blocks of 4096 bytes are 819200
  // bytes, under the 1 MiB mark, and are reported as 800 KiB.
  uint64_t free_bytes = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
  if (free_bytes >= 1024 * 1024) return error;
  return error + " -- the disk holding " + folder.string() + " is full (" +
         std::to_string(free_bytes / 1024) +
         " KiB free): free some space there or give --data-dir on another disk";
}

}  // namespace

std::unique_ptr<Store> OpenStore(const Options& options) {
  if (!options.postgres.empty()) return std::make_unique<PostgresStore>(options.postgres);
  std::filesystem::path file = options.data_dir / "devices.db";
  // This must end before the store opens the file, since a damaged one is renamed. The callback's
  // SqliteStore lives only to lay out the schema and closes the file again as it goes out of
  // scope.
  RepairReport repair =
      RepairIfDamaged(file, [](const std::filesystem::path& fresh) { SqliteStore made(fresh); });
  if (repair.damaged) {
    LogLine("store: " + file.string() + " was damaged (" + repair.reason + "); moved it to " +
            repair.moved_to.string() + " and carried " + std::to_string(repair.rows_kept) +
            " rows that still read into a fresh database");
  }
  return std::make_unique<SqliteStore>(file);
}

std::unique_ptr<ServerApp> ServerApp::Create(const Options& options, std::string& error) {
  std::unique_ptr<ServerApp> app = Build(options, error);
  if (!app) error = WithDiskNote(error, options.data_dir);
  return app;
}

// Each early return destroys the half-built app, whose destructor calls Stop; that is why Stop
// tests its pointers.
std::unique_ptr<ServerApp> ServerApp::Build(const Options& options, std::string& error) {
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
    app->feedback_ = std::make_unique<FeedbackStore>(FeedbackFile(options.data_dir));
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

  HttpLimits limits = options.limits;
  rlimit files{};
  // With 1024 descriptors and 1000 connections asked for, 1064 is over the limit, so 960 are
  // allowed and 64 descriptors stay for everything else. At 128 descriptors or fewer the count is
  // a flat 64, which also keeps the unsigned subtraction from wrapping.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
      limits.max_connections + 64 > files.rlim_cur) {
    // Past the descriptor limit accepting fails without a reply; refuse politely before it.
    limits.max_connections = files.rlim_cur > 128 ? files.rlim_cur - 64 : 64;
    LogLine("http: at most " + std::to_string(limits.max_connections) +
            " connections, as the descriptor limit is " + std::to_string(files.rlim_cur));
  }
  app->new_devices_ = std::make_unique<RateLimit>(options.new_devices_per_minute);
  app->feedback_limit_ = std::make_unique<RateLimit>(kFeedbackPerMinute, kFeedbackBurst);
  app->proxy_ = options.proxy;
  VerifierOptions verify;
  verify.game = options.game.empty() ? FindGame("/proc/self/exe") : options.game;
  verify.workers = options.verify_workers;
  verify.lease = options.verify_lease;
  verify.limits.cpu_seconds = options.verify_cpu;
  verify.limits.wall_seconds = options.verify_cpu * 2;
  // Mebibytes to bytes, cast first so the shift is done in size_t: 512 becomes 536870912.
  verify.limits.memory_bytes = static_cast<size_t>(options.verify_memory_mb) << 20;
  app->verifier_ = std::make_unique<Verifier>(*app->store_, verify);
  app->http_ = std::make_unique<HttpServer>(limits, options.threads);
  // Route dereferences feedback_ and feedback_limit_ at once, so both must exist by now, and the
  // route tables are filled before the ports are opened on them.
  app->Route();
  if (!options.web.empty() && !AddWebFiles(app->game_routes_, options.web, error)) return nullptr;
  AddCors(app->game_routes_, options.cors_origins);
  AddCors(app->picture_routes_, options.cors_origins);
  app->game_port_ =
      app->http_->Listen(options.host, options.port, app->game_routes_, "game", error);
  if (app->game_port_ == 0) return nullptr;
  app->picture_port_ = app->http_->Listen(options.host, options.picture_port, app->picture_routes_,
                                          "pictures", error);
  if (app->picture_port_ == 0) return nullptr;
  return app;
}

// Members go in reverse order of declaration, so verifier_ and new_devices_ would be destroyed
// before http_ while handlers may still use them; stopping first ends the handlers.
ServerApp::~ServerApp() { Stop(); }

void ServerApp::Route() {
  game_routes_.SetErrorBody([](int status, const std::string& reason) {
    Reply reply = ErrorReply(status, kBadRequest, reason);
    return HttpReply::With(status, "application/json", reply.body, reply.note);
  });
  game_routes_.Add("POST", "/", [this](const HttpRequest& request) {
    Reply reply;
    const std::string* type = request.Header("Content-Type");
    if (!type || type->rfind("application/x-www-form-urlencoded", 0) != 0) {
      reply = ErrorReply(400, kBadRequest, "not a form");
    } else {
      const std::string* real_ip = request.Header("X-Real-IP");
      GameContext context{static_cast<int64_t>(std::time(nullptr)),
                          ClientAddress(request.client, real_ip, proxy_), new_devices_.get()};
      reply = HandleGameRequest(request.body, *config_->Current(), *store_, context);
      // The wake-up hangs on this word in the note, so rewording the note needs a change here too.
      // It is read before the reply's strings are moved out below.
      if (reply.note.find("recording") != std::string::npos) verifier_->Notify();
    }
    return HttpReply::With(reply.status, "application/json", std::move(reply.body),
                           std::move(reply.note));
  });
  // Uploads may carry a recording; the form's other fields keep their own caps.
  game_routes_.AllowBody("POST", "/", kMaxUploadBody);
  game_routes_.Add("GET", "/leaderboard", [this](const HttpRequest& request) {
    PageReply page = LeaderboardReply(*store_, request.query);
    return HttpReply::With(page.status, page.content_type, page.body, page.note);
  });
  game_routes_.Add("GET", "/healthz", [this](const HttpRequest&) { return Health(); });
  AddFeedbackRoutes(game_routes_, *feedback_, *feedback_limit_, [this](const HttpRequest& r) {
    return ClientAddress(r.client, r.Header("X-Real-IP"), proxy_);
  });

  picture_routes_.AddPrefix("GET", "/", [this](const HttpRequest& request) {
    std::optional<std::filesystem::path> file = content_->Resolve(request.path);
    std::string body;
    if (file) {
      std::ifstream in(*file, std::ios::binary);
      body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      // A file that cannot be opened leaves the stream failed and gets the same 404 as a path that
      // does not resolve; an empty file is a 200 with no body.
      if (!in.good() && !in.eof()) file.reset();
    }
    if (!file) return HttpReply::With(404, "text/plain", "not found\n", "not found");
    return HttpReply::With(200, ContentFolder::ContentType(*file), std::move(body), "file");
  });
}

// Answers 200 while the store answers a read; a device id is never empty, so this finds none.
HttpReply ServerApp::Health() {
  try {
    store_->Find("");
    return HttpReply::With(200, "text/plain", "ok\n", "healthz");
  } catch (const StoreError& e) {
    return HttpReply::With(503, "text/plain", "storage unavailable\n",
                           std::string("healthz failed: ") + e.what());
  }
}

void ServerApp::Start() {
  verifier_->Start();
  if (http_) http_->Start();
}

// Requests under way can still call Notify after the verifier has stopped. An explicit Stop is
// followed by the destructor's, so both parts must bear being stopped twice.
void ServerApp::Stop() {
  if (verifier_) verifier_->Stop();
  if (http_) http_->Stop();
}

}  // namespace server
