/*
 * Splits an address into scheme, host, port and path, and refuses it at the first part that breaks
 * a rule. Parse cuts the text from the left, takes the port off the authority and passes what
 * remains to the host check; file addresses return before that step. IsServerAddress builds on
 * Parse and then narrows the scheme and the path.
 */
#include "engine/web/WebUrl.h"

#include <cctype>

namespace engine {
namespace {

bool HostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool ValidHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {
    // The brackets must hold at least two characters, as in "[::]".
    if (host.size() < 4 || host.back() != ']') return false;
    for (size_t i = 1; i + 1 < host.size(); ++i) {
      char c = host[i];
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
    return true;
  }
  if (host.front() == '.' || host.front() == '-') return false;
  for (char c : host)
    if (!HostChar(c)) return false;
  return true;
}

}  // namespace

std::optional<WebUrl> WebUrl::Parse(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x21 || c == 0x7f) return std::nullopt;
  const size_t colon = text.find("://");
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  WebUrl url;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(c)) return std::nullopt;
    url.scheme += char(std::tolower(c));
  }
  const size_t start = colon + 3;
  size_t end = text.find_first_of("/?#", start);
  if (end == std::string::npos) end = text.size();
  std::string authority = text.substr(start, end - start);
  url.path = text.substr(end);
  if (url.scheme == "file") {
    // Only the local machine's files: "file:///path" or "file://localhost/path".
    if (!authority.empty() && authority != "localhost") return std::nullopt;
    if (url.path.empty() || url.path[0] != '/') return std::nullopt;
    return url;
  }
  if (authority.find('@') != std::string::npos) return std::nullopt;
  size_t portAt = authority.rfind(':');
  // A "]" after the last colon means the colon belongs to an IPv6 literal: "[::1]" has no port,
  // "[::1]:80" has port 80.
  if (portAt != std::string::npos && authority.find(']', portAt) == std::string::npos) {
    std::string digits = authority.substr(portAt + 1);
    authority.resize(portAt);
    // At most five digits, so stoi cannot overflow.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    url.port = std::stoi(digits);
    if (url.port < 1 || url.port > 65535) return std::nullopt;
  }
  if (!ValidHost(authority)) return std::nullopt;
  url.host = authority;
  return url;
}

bool WebUrl::IsServerAddress(const std::string& text) {
  std::optional<WebUrl> url = Parse(text);
  if (!url || (url->scheme != "http" && url->scheme != "https")) return false;
  return url->path.empty() || url->path == "/";
}

}  // namespace engine
