/*
 * Finds the baked content folder once and remembers the answer until SetOverride or Reset drops
 * it. Path fills the remembered value through Look, and File builds on Path, so a folder that
 * appears after the first call goes unnoticed until then.
 */
#include "engine/store/ContentFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/Services.h"

namespace engine {
namespace {

struct Place {
  std::string override;
  // Unset means not looked yet; an empty string means looked and found nothing, which is
  // remembered too.
  std::optional<std::string> found;
};
const Service<Place> g_place;

std::string& Override() { return g_place.get().override; }
std::optional<std::string>& Found() { return g_place.get().found; }

bool HoldsIndex(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "index.json", ec);
}

std::string Look() {
  // An override or the environment variable is returned without the index.json check that FindFor
  // makes.
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("PAIRLINK_CONTENT_DIR"); env && *env) return env;
  return ContentFolder::FindFor(ContentFolder::ExecutableFolder());
}

}  // namespace

std::string ContentFolder::Path() {
  if (!Found()) Found() = Look();
  return *Found();
}

std::string ContentFolder::File(const std::string& name) {
  const std::string folder = Path();
  return folder.empty() ? "" : (std::filesystem::path(folder) / name).string();
}

void ContentFolder::SetOverride(const std::string& path) {
  Override() = path;
  Found().reset();
}

std::string ContentFolder::ExecutableFolder() {
  char buf[4096];
  // readlink adds no terminating zero, so one byte is kept free for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path().string();
}

std::string ContentFolder::FindFor(const std::string& exeFolder) {
  if (exeFolder.empty()) return "";
  const std::filesystem::path exe = exeFolder;
  for (const std::filesystem::path& p : {exe / "baked", exe / ".." / "share" / "pairlink"})
    if (HoldsIndex(p)) return p.lexically_normal().string();
  return "";
}

void ContentFolder::Reset() {
  Override().clear();
  Found().reset();
}

}  // namespace engine
