/*
 * Answers for screen size and installation identity out of one shared record that fills up as
 * facts become known. A size set by the program wins over the scene camera's. The identifier comes
 * from memory, then from the data folder, and is made afresh when neither holds a well-formed one;
 * once in memory it stays, so a later change of folder has no effect until Reset.
 */
#include "engine/platform/Device.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/store/DataFolder.h"

namespace engine {
namespace {
struct Facts {
  bool screenSet = false;
  int width = 0, height = 0;
  std::string id;
};
const Service<Facts> g_facts;

bool LooksLikeId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Four random words of four bytes each, two digits a byte, give the 32 digits LooksLikeId demands.
// Bytes go low end first: 0x12345678 adds "78563412".
std::string MakeId() {
  std::random_device source;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    uint32_t word = source();
    for (int j = 0; j < 4; ++j, word >>= 8) {
      id += kHex[(word >> 4) & 0xf];
      id += kHex[word & 0xf];
    }
  }
  return id;
}

// Written to a temporary name first, so a crash never leaves half an identifier behind.
bool Keep(const std::string& path, const std::string& id) {
  // The process number keeps two programs starting together from writing into one temporary file.
  std::string temp = path + ".tmp" + std::to_string(getpid());
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    // Flushed before the test, so an error held back by buffering still counts as a failed write.
    out.flush();
    written = bool(out);
  }
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  // A full disk fails the write: the half-written temporary goes too.
  if (!written || ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}
}  // namespace

int Device::ScreenWidth() {
  if (g_facts.get().screenSet) return g_facts.get().width;
  return Scene::Current() ? Scene::Current()->camera().pixelWidth : 0;
}

int Device::ScreenHeight() {
  if (g_facts.get().screenSet) return g_facts.get().height;
  return Scene::Current() ? Scene::Current()->camera().pixelHeight : 0;
}

void Device::SetScreenSize(int width, int height) {
  Facts& f = g_facts.get();
  f.screenSet = true;
  f.width = width;
  f.height = height;
}

std::string Device::UniqueIdentifier() {
  if (!g_facts.get().id.empty()) return g_facts.get().id;
  std::string path = DataFolder::File("device-id");
  std::ifstream in(path);
  std::string stored;
  // A missing, empty or malformed file falls through to a new identifier, which then replaces it.
  if (in >> stored && LooksLikeId(stored)) return g_facts.get().id = stored;
  std::string id = MakeId();
  if (!DataFolder::Ensure() || !Keep(path, id))
    Log::Write("device: cannot keep the device id in " + path + "; using one for this run");
  return g_facts.get().id = id;
}

bool Device::UseIdentifier(const std::string& id) {
  if (!LooksLikeId(id)) return false;
  g_facts.get().id = id;
  return true;
}

void Device::Reset() { g_facts.get() = Facts{}; }

}  // namespace engine
