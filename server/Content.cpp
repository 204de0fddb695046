/*
 * Turns a request path into a file of one content folder. Resolve first checks the path as text,
 * part by part, then follows links and compares the real path with the root. Both sides must be
 * canonical for that comparison, so the constructor resolves the root once.
 */
#include "server/Content.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "server/Config.h"

namespace server {

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  // Skips the leading "/". "/GameConfig/" gives "GameConfig" and an empty part, which IsPlainName
  // later refuses.
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

ContentFolder::ContentFolder(std::filesystem::path root) {
  std::error_code ec;
  root_ = std::filesystem::canonical(root, ec);
  // An empty root makes Resolve answer none for every path.
  if (ec) root_.clear();
}

std::optional<std::filesystem::path> ContentFolder::Resolve(const std::string& request_path) const {
  if (root_.empty() || request_path.size() > 512 || request_path.empty() ||
      request_path[0] != '/') {
    return std::nullopt;
  }
  std::vector<std::string> parts = SplitPath(request_path);
  if (parts.size() < 2) return std::nullopt;
  const std::string& top = parts[0];
  if (top == "images") {
    if (parts.size() != 3 || parts[1] != "icon") return std::nullopt;
  } else if (top == "GameImages" || top == "GameConfig") {
    // At least two parts are certain here, so two or three are accepted.
    if (parts.size() > 3) return std::nullopt;
  } else {
    return std::nullopt;
  }
  std::filesystem::path file = root_;
  for (const std::string& part : parts) {
    if (!IsPlainName(part)) return std::nullopt;
    file /= part;
  }
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  // A link inside the folder must not lead out of it.
  auto [root_end, real_it] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (root_end != root_.end()) return std::nullopt;
  return real;
}

std::string ContentFolder::ContentType(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace server
