#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/Config.h"
#include "server/Content.h"
#include "server/Feedback.h"
#include "server/HttpRoutes.h"
#include "server/HttpServer.h"
#include "server/Options.h"
#include "server/RateLimit.h"
#include "server/Store.h"
#include "server/Verifier.h"

namespace server {

// Opens the store according to the options: PostgreSQL with a connection string, else SQLite in
// the data folder. Throws StoreError.
std::unique_ptr<Store> OpenStore(const Options& options);

// The two listening ports with their handlers, the configuration and the store.
class ServerApp {
 public:
  // Reads the configuration, opens the store and binds both ports; none with error set when any
  // of it fails.
  static std::unique_ptr<ServerApp> Create(const Options& options, std::string& error);
  ~ServerApp();

  int game_port() const { return game_port_; }
  int picture_port() const { return picture_port_; }
  Store& store() { return *store_; }
  ConfigSource& config() { return *config_; }
  Verifier& verifier() { return *verifier_; }

  HttpServer& http() { return *http_; }

  // Serves on threads of its own until Stop.
  void Start();
  // Stops accepting, lets requests under way end and joins the threads.
  void Stop();

 private:
  ServerApp() = default;
  static std::unique_ptr<ServerApp> Build(const Options& options, std::string& error);
  void Route();
  HttpReply Health();

  std::unique_ptr<ConfigSource> config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ContentFolder> content_;
  // Before http_, so the routes that use them go first.
  std::unique_ptr<FeedbackStore> feedback_;
  std::unique_ptr<RateLimit> feedback_limit_;
  HttpRoutes game_routes_;     // the game's requests, the leaderboard, /healthz
  HttpRoutes picture_routes_;  // the content folder
  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<RateLimit> new_devices_;
  std::unique_ptr<Verifier> verifier_;
  std::string proxy_;
  int game_port_ = 0;
  int picture_port_ = 0;
};

}  // namespace server
