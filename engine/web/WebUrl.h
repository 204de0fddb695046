#pragma once
#include <optional>
#include <string>

namespace engine {

// The parts of an absolute address that the web requests check: "scheme://host[:port]/path".
struct WebUrl {
  std::string scheme;  // lower case
  std::string host;    // as written; IPv6 literals keep their brackets
  int port = 0;        // 0 when not given
  std::string path;    // from the first "/" after the host on, query included; "" when none

  // The parts of text, or none when it is not an absolute address with a plain host: letters,
  // digits, "-" and "." (or a bracketed IPv6 literal), no user name, a port of 1 to 65535.
  // file:// addresses have an empty host and their path.
  static std::optional<WebUrl> Parse(const std::string& text);
  // Whether text is an http or https address of a host alone: an optional port and at most a
  // trailing "/" after it, nothing else (no path, query, user name or control characters).
  static bool IsServerAddress(const std::string& text);
};

}  // namespace engine
