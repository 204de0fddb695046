/*
 * Collects one request from a connection's bytes over repeated Feed calls, or ends with a status
 * and reason for refusing it. Until the empty line is found, ScanHeader only looks and nothing is
 * taken; then the whole header goes to Beast's parser at once and CheckHeader applies the framing
 * rules. After that, body bytes are passed on as they come. The scan positions count from the
 * start of data, so a caller must offer untaken bytes again with new ones appended. Take empties
 * the parser, and Reset must come before the next request is fed.
 */
#include "server/RequestReader.h"

#include <boost/beast/core/buffers_prefix.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <optional>

namespace server {

namespace http = boost::beast::http;

// The optional lets Reset destroy the parser and Feed build a new one, since a Beast parser reads
// a single message.
struct RequestReader::Parser {
  std::optional<http::request_parser<http::string_body>> parser;
};

RequestReader::RequestReader(const HttpLimits& limits)
    : limits_(limits), parser_(std::make_unique<Parser>()) {}

// Defined here because unique_ptr needs the complete Parser type to delete it.
RequestReader::~RequestReader() = default;

// Clears everything that belongs to one request; limits_ and body_limit_ stay for the whole
// connection.
void RequestReader::Reset() {
  parser_->parser.reset();
  started_ = header_done_ = keep_alive_ = expect_continue_ = false;
  scanned_ = line_start_ = lines_ = stalled_ = header_fields_ = 0;
  status_ = 0;
  reason_.clear();
}

RequestReader::State RequestReader::Fail(int status, std::string reason) {
  status_ = status;
  reason_ = std::move(reason);
  return State::kFailed;
}

// Looks at the header's new bytes line by line, so a limit is refused as soon as it is passed
// and not only when the whole header has come.
RequestReader::State RequestReader::ScanHeader(const char* data, size_t size) {
  // Goes on where the last call stopped, so each header byte is looked at once however small the
  // pieces are.
  for (; scanned_ < size; ++scanned_) {
    if (data[scanned_] != '\n') continue;
    size_t length = scanned_ + 1 - line_start_;  // with its CRLF
    bool request_line = lines_ == 0;
    // max_line does not count the CRLF: with a limit of 100, a line of 100 characters has length
    // 102 and passes.
    if (length > limits_.max_line + 2) {
      return request_line ? Fail(414, "request line too long") : Fail(431, "header line too long");
    }
    if (!request_line && length > 2 && (data[line_start_] == ' ' || data[line_start_] == '\t')) {
      return Fail(400, "folded header line");
    }
    ++lines_;
    line_start_ = scanned_ + 1;
    // An empty first line does not end the header, as lines_ is only 1 then. On this return
    // scanned_ still points at the final newline, which is why Feed uses scanned_ + 1 as the
    // header's size.
    if (length <= 2 && lines_ > 1) return State::kDone;  // the empty line: the header is whole
    if (lines_ - 1 > limits_.max_headers) return Fail(431, "too many header lines");
  }
  // Measures the unfinished line too, otherwise a line without a newline could grow without limit.
  if (size - line_start_ > limits_.max_line + 2) {
    return lines_ == 0 ? Fail(414, "request line too long") : Fail(431, "header line too long");
  }
  return State::kNeedMore;
}

// Returns kNeedMore when the header is acceptable; only kFailed carries a meaning for Feed. Beast
// gives the version as major * 10 + minor, so 11 is HTTP/1.1.
RequestReader::State RequestReader::CheckHeader() {
  const auto& message = parser_->parser->get();
  unsigned version = message.version();
  if (version != 10 && version != 11) return Fail(505, "HTTP version not supported");
  int lengths = 0, encodings = 0, hosts = 0;
  for (const auto& field : message) {
    if (field.name() == http::field::content_length) {
      ++lengths;
      boost::beast::string_view value = field.value();
      // Eighteen digits fit a signed 64-bit integer with room to spare.
      if (value.empty() || value.size() > 18) return Fail(400, "bad Content-Length");
      for (char c : value) {
        if (c < '0' || c > '9') return Fail(400, "bad Content-Length");
      }
    } else if (field.name() == http::field::transfer_encoding) {
      ++encodings;
      if (!boost::beast::iequals(field.value(), "chunked")) {
        return Fail(501, "transfer coding not supported");
      }
    } else if (field.name() == http::field::host) {
      ++hosts;
    }
  }
  // With two lengths, or a length beside chunked, readers could disagree on where the body ends
  // and the next request begins, so such framing is refused and not resolved.
  if (lengths > 1) return Fail(400, "more than one Content-Length");
  if (encodings > 1) return Fail(400, "more than one Transfer-Encoding");
  if (lengths && encodings) return Fail(400, "both Content-Length and Transfer-Encoding");
  if (encodings && version == 10) return Fail(400, "chunked on HTTP/1.0");
  if (hosts > 1 || (version == 11 && hosts == 0)) return Fail(400, "Host missing or repeated");
  boost::beast::string_view target = message.target();
  if (target.empty() || target[0] != '/') return Fail(400, "target not a path");
  keep_alive_ = message.keep_alive();
  auto expect = message.find(http::field::expect);
  // When the parser is already done there is no body to wait for, so no "100 Continue" is due.
  expect_continue_ = expect != message.end() &&
                     boost::beast::iequals(expect->value(), "100-continue") &&
                     !parser_->parser->is_done();
  return State::kNeedMore;
}

RequestReader::State RequestReader::Feed(const char* data, size_t size, size_t& used) {
  used = 0;
  if (size > 0) started_ = true;
  if (!parser_->parser) {
    auto& parser = parser_->parser.emplace();
    // Our own scan holds the header to its limits first; Beast's is the backstop.
    parser.header_limit(static_cast<std::uint32_t>(limits_.max_line + limits_.max_header_bytes +
                                                   limits_.max_headers * 2 + 16));
    parser.body_limit(limits_.max_body);
  }
  auto& parser = *parser_->parser;
  boost::beast::error_code ec;
  if (!header_done_) {
    State scan = ScanHeader(data, size);
    if (scan == State::kFailed) return scan;
    if (scan == State::kNeedMore) return State::kNeedMore;
    // The header lines together, without the request line.
    size_t request_line = 0;
    while (data[request_line] != '\n') ++request_line;
    // Subtracting the request line leaves the header lines and the closing CRLF, hence the + 2.
    // For "GET / HTTP/1.1", "Host: a" and the empty line this is 27 - 16 = 11, of which 9 count.
    if (scanned_ + 1 - (request_line + 1) > limits_.max_header_bytes + 2) {
      return Fail(431, "headers too large");
    }
    if (body_limit_) {
      // Before the header reaches the parser: it checks a Content-Length as the header ends.
      std::string_view line(data, request_line);
      size_t space = line.find(' ');
      std::string_view method = line.substr(0, space);
      std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
      parser.body_limit(body_limit_(method, rest.substr(0, rest.find(' '))));
    }
    // Passes exactly the header, so body bytes in the same data are left to the loop below.
    used = parser.put(boost::asio::buffer(data, scanned_ + 1), ec);
    if (ec || !parser.is_header_done()) {
      if (ec == http::error::header_limit) return Fail(431, "headers too large");
      if (ec == http::error::body_limit) return Fail(413, "body too large");
      if (ec == http::error::bad_version) return Fail(505, "HTTP version not supported");
      return Fail(400, ec ? ec.message() : "malformed header");
    }
    header_done_ = true;
    // Counted before any body byte is parsed; a larger count at the end means trailer fields were
    // added.
    for (auto it = parser.get().begin(); it != parser.get().end(); ++it) ++header_fields_;
    if (CheckHeader() == State::kFailed) return State::kFailed;
  }
  // Beast asserts that a chunk header or trailer it waited on comes back with at least five
  // bytes; the last chunk alone is five, so whatever stalls has that many still to come.
  if (!parser.is_done() && stalled_ > 0 && size - used < 5) return State::kNeedMore;
  stalled_ = 0;
  while (!parser.is_done() && used < size) {
    size_t n = parser.put(boost::asio::buffer(data + used, size - used), ec);
    used += n;
    if (ec == http::error::need_more) {
      // These bytes stay with the caller and come again. The nonzero count makes the next call
      // wait until at least five are there.
      stalled_ = size - used;
      break;
    }
    if (ec == http::error::body_limit) return Fail(413, "body too large");
    if (ec) return Fail(400, ec.message());
    // Without progress or an error the loop would never end.
    if (n == 0) break;
  }
  if (!parser.is_done()) return State::kNeedMore;
  // Trailer fields of a chunked body would join the header unchecked; no client of ours sends any.
  size_t fields = 0;
  for (auto it = parser.get().begin(); it != parser.get().end(); ++it) ++fields;
  if (fields != header_fields_) return Fail(400, "trailer fields");
  return State::kDone;
}

bool RequestReader::TakeContinue() {
  bool expect = expect_continue_;
  expect_continue_ = false;
  return expect;
}

// Call it once, after kDone: release moves the message out of the parser. The target is split at
// the first "?", so "/a?b=1?c" gives path "/a" and query "b=1?c".
HttpRequest RequestReader::Take() {
  auto message = parser_->parser->release();
  HttpRequest request;
  request.method = std::string(message.method_string());
  boost::beast::string_view target = message.target();
  size_t question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != boost::beast::string_view::npos) {
    request.query = std::string(target.substr(question + 1));
  }
  request.headers.reserve(16);
  for (const auto& field : message) {
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request.body = std::move(message.body());
  return request;
}

}  // namespace server
