#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/Config.h"
#include "server/Content.h"
#include "server/Options.h"
#include "server/Store.h"

namespace httplib {
class Server;
}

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

  // Serves on threads of its own until Stop.
  void Start();
  // Stops accepting, lets requests under way end and joins the threads.
  void Stop();

 private:
  ServerApp() = default;
  void Route();

  std::unique_ptr<ConfigSource> config_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ContentFolder> content_;
  std::unique_ptr<httplib::Server> game_;
  std::unique_ptr<httplib::Server> pictures_;
  int game_port_ = 0;
  int picture_port_ = 0;
  std::thread game_thread_;
  std::thread picture_thread_;
};

}  // namespace server
