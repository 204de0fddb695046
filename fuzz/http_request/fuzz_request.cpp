// Bytes of a connection through the server's request reader, cut into pieces where the input's
// first bytes say, with pipelined requests taken one after another as the connection does.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/HttpRoutes.h"
#include "server/RequestReader.h"

namespace {

server::HttpRoutes& Routes() {
  static server::HttpRoutes* routes = [] {
    auto* made = new server::HttpRoutes;
    made->Add("POST", "/", [](const server::HttpRequest& request) {
      return server::HttpReply::With(200, "text/plain", request.body);
    });
    made->AddPrefix("GET", "/images/", [](const server::HttpRequest& request) {
      return server::HttpReply::With(200, "text/plain", request.path);
    });
    return made;
  }();
  return *routes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t piece = 1 + data[0] % 64;  // bytes per read; 64 stands for "all at once"
  if (data[0] % 64 == 63) piece = size;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  size_t total = size - 1;
  server::HttpLimits limits;
  limits.max_line = 256;
  limits.max_headers = 8;
  limits.max_header_bytes = 512;
  limits.max_body = 1024;
  server::RequestReader reader(limits);
  std::string pending;
  size_t offered = 0;
  while (offered < total || !pending.empty()) {
    size_t n = std::min(piece, total - offered);
    pending.append(bytes + offered, n);
    offered += n;
    size_t used = 0;
    server::RequestReader::State state = reader.Feed(pending.data(), pending.size(), used);
    if (used > pending.size()) std::abort();
    pending.erase(0, used);
    if (state == server::RequestReader::State::kFailed) {
      if (reader.status() < 400 || reader.status() > 505) std::abort();
      Routes().Error(server::HttpRequest{}, reader.status(), reader.reason());
      return 0;
    }
    if (state == server::RequestReader::State::kDone) {
      server::HttpRequest request = reader.Take();
      if (request.body.size() > limits.max_body) std::abort();
      if (request.headers.size() > limits.max_headers) std::abort();
      if (request.path.empty() || request.path[0] != '/') std::abort();
      Routes().Answer(request);
      reader.Reset();
      continue;
    }
    reader.TakeContinue();
    if (n == 0) break;  // the rest is an unfinished request
  }
  return 0;
}
