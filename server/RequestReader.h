#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/Http.h"
#include "server/HttpLimits.h"

namespace server {

// Reads one HTTP/1.x request strictly from the bytes of a connection: Boost.Beast's parser, with
// limits per line, per header count and in all checked as the bytes come, and only the plain
// framings let through (one Content-Length of digits, or Transfer-Encoding exactly "chunked",
// never both, a Host on HTTP/1.1, an origin-form target, no folded lines, no trailer fields).
class RequestReader {
 public:
  enum class State { kNeedMore, kDone, kFailed };

  explicit RequestReader(const HttpLimits& limits);

  // The body limit of each request by its method and target, instead of limits.max_body.
  using BodyLimit = std::function<size_t(std::string_view method, std::string_view target)>;
  void SetBodyLimit(BodyLimit body_limit) { body_limit_ = std::move(body_limit); }
  ~RequestReader();

  // Takes what it can of data, which must begin with the bytes that the previous calls left
  // unused (a header is taken only whole), and sets used to the bytes taken. kDone: the request
  // is whole (bytes after it belong to the next one); kFailed: refuse it with status().
  State Feed(const char* data, size_t size, size_t& used);

  // Whether any byte of the request has come.
  bool started() const { return started_; }
  // After kDone: the request (client left empty) and whether the connection may stay open.
  HttpRequest Take();
  bool keep_alive() const { return keep_alive_; }
  // Whether the client waits for "100 Continue" before sending the body: true once, after the
  // header was accepted.
  bool TakeContinue();
  // After kFailed: the status to answer (400, 413, 414, 431, 501, 505) and why.
  int status() const { return status_; }
  const std::string& reason() const { return reason_; }

  // Ready for the next request of the connection.
  void Reset();

 private:
  State Fail(int status, std::string reason);
  State ScanHeader(const char* data, size_t size);
  State CheckHeader();

  struct Parser;
  HttpLimits limits_;
  BodyLimit body_limit_;
  std::unique_ptr<Parser> parser_;
  bool started_ = false;
  bool header_done_ = false;
  bool keep_alive_ = false;
  bool expect_continue_ = false;
  size_t scanned_ = 0;        // header bytes already looked at
  size_t line_start_ = 0;     // where the line being scanned begins
  size_t lines_ = 0;          // lines seen, the request line included
  size_t header_fields_ = 0;  // fields of the header, to tell trailer fields from them
  size_t stalled_ = 0;        // bytes the parser last waited on without taking any
  int status_ = 0;
  std::string reason_;
};

}  // namespace server
