#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// What one client may cost the HTTP engine. Past any of them the request is refused at once,
// never read to its end.
struct HttpLimits {
  size_t max_line = 8 * 1024;                     // the request line, and each header line
  size_t max_headers = 64;                        // header lines of one request
  size_t max_header_bytes = 16 * 1024;            // every header line together
  size_t max_body = 16 * 1024;                    // a body, with Content-Length or chunked
  std::chrono::milliseconds request_time{10000};  // from a request's first byte to its reply sent
  std::chrono::milliseconds keep_alive{5000};     // idle between requests, and before the first
  // Idle time allowed once more than three quarters of max_connections are open.
  std::chrono::milliseconds keep_alive_short{1000};
  std::chrono::milliseconds linger{1000};  // reading and dropping after a refusal, before closing
  size_t max_connections = 10000;          // open at once, in all
  size_t max_per_client = 256;             // open at once from one client address
  int retry_after_seconds = 1;             // in the 503 that refuses a connection when full
};

}  // namespace server
