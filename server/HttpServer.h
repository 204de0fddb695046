#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpLimits.h"
#include "server/HttpRoutes.h"

namespace server {

// The event-driven HTTP/1.1 engine of both ports: a fixed number of threads, each with its own
// event loop, serves any number of connections within the limits. Requests of one connection are
// answered in order, pipelined ones included.
class HttpServer {
 public:
  // threads 0: one per core.
  HttpServer(const HttpLimits& limits, int threads);
  ~HttpServer();

  // Listens on host:port (port 0 picks a free one) for routes, which must outlive the server;
  // answers the bound port, or 0 with error set. name goes into the log lines.
  int Listen(const std::string& host, int port, const HttpRoutes& routes, const std::string& name,
             std::string& error);

  // Serves on threads of its own until Stop.
  void Start();
  // Stops accepting, closes idle connections, lets requests under way end (a few seconds at
  // most) and joins the threads.
  void Stop();

  int threads() const;
  // Connections open now, on every port.
  size_t open_connections() const;

  struct Engine;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace server
