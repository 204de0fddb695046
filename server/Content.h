#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace server {

// The pictures and texts the game fetches, from one content folder.
class ContentFolder {
 public:
  explicit ContentFolder(std::filesystem::path root);

  // The file a request path names, or none. A path is "/images/icon/NAME", "/GameImages/..." or
  // "/GameConfig/..." with one or two plain names after the top folder (letters, digits, ".",
  // "_", "-", not starting with "."); the file must be a regular file inside the folder once
  // links are followed.
  std::optional<std::filesystem::path> Resolve(const std::string& request_path) const;

  // The content type of a served file, by its extension.
  static std::string ContentType(const std::filesystem::path& file);

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;  // canonical, or empty when the folder does not exist
};

}  // namespace server
