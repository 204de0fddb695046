#include "engine/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Services.h"

namespace engine {
namespace {
struct Folder {
  std::string override;
};
const Service<Folder> g_folder;

std::string HomeFolder() {
  // A HOME that is not an absolute path is passed over for the user database, and the current
  // folder is the last resort.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}
}  // namespace

std::string DataFolder::Path() {
  if (const std::string& o = g_folder.get().override; !o.empty()) return o;
  // The base directory spec says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/pairlink";
  return HomeFolder() + "/.local/share/pairlink";
}

std::string DataFolder::File(const std::string& name) { return Path() + "/" + name; }

void DataFolder::SetOverride(const std::string& path) {
  // Made absolute once: a relative folder would give file addresses without a root, which the
  // web requests refuse, and would move with the working folder.
  std::error_code ec;
  const std::filesystem::path whole = path.empty() ? "" : std::filesystem::absolute(path, ec);
  g_folder.get().override = ec ? path : whole.string();
}

bool DataFolder::Ensure() { return MakeFolders(Path()); }

bool DataFolder::MakeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories answers false for a folder that already exists, so the result comes from
  // looking at the path afterwards.
  return std::filesystem::is_directory(path, ec);
}

void DataFolder::Reset() { g_folder.get().override.clear(); }

}  // namespace engine
